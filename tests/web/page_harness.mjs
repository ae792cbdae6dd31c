// What the browser test and the page's benchmark share: a static server of
// some folders on 127.0.0.1 and headless Chromium from the system, driven by
// puppeteer-core (which never downloads a browser of its own).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };

// The first of `folders` holding the file answers; names never leave them.
export function Serve(folders) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname).replace(/^\/+/, '') ||
                 'index.html';
    const file = name.includes('..') ? undefined : folders.map((folder) => path.join(folder, name)).find(
        (candidate) => fs.existsSync(candidate) && fs.statSync(candidate).isFile());
    if (!file) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// $CHROMIUM, else chromium on the PATH, with a new empty profile.
export function LaunchChromium(puppeteer, profile) {
  const executablePath =
      process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  return puppeteer.launch({
    executablePath,
    headless: true,
    userDataDir: profile,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync',
           // The sandbox needs user namespaces a root process does not get.
           ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
  });
}
