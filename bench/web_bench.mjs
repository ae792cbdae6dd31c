// The page's performance in headless Chromium: the time from the start of
// the page's load to its first frame on the canvas, the emulation's speed
// unthrottled (emulated processor cycles per second) against korvane-cli's
// on the same machine, the share of the page's main thread busy while the
// machine idles at its prompt in real time, and the size of what a browser
// fetches. A measurement, not a test: `make web-bench` prints it.
//
//   node web_bench.mjs WEB_DIR KORVANE_CLI NODE_MODULES
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { LaunchChromium, Serve } from '../tests/web/page_harness.mjs';

const [webDir, cliPath, modules] = process.argv.slice(2);
const puppeteer = createRequire(path.resolve(modules) + '/')('puppeteer-core');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'korvane-web-bench-'));
const kCycles = 200e6;
const kRuns = 3;
const kIdleSeconds = 10;

function CliCyclesPerSecond(machine) {
  const output = execFileSync(path.resolve(cliPath),
                              ['run', '--machine', String(machine), '--cycles', String(kCycles), '--stats'],
                              { cwd: work, encoding: 'utf8' });
  const seconds = Number(/host seconds: ([0-9.]+)/.exec(output)[1]);
  return kCycles / seconds;
}

async function Open(browser, base, query) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(base + query);
  await page.waitForFunction(() => window.korvane && korvane.ready && korvane.firstFrameAt() !== null,
                             { timeout: 20000 });
  return { context, page };
}

const Median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const Millions = (value) => (value / 1e6).toFixed(0) + ' M';

async function Main() {
  const server = await Serve([webDir]);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await LaunchChromium(puppeteer, fs.mkdtempSync(path.join(work, 'profile-')));

  const firstFrames = [];
  for (let run = 0; run < kRuns; ++run) {
    const { context, page } = await Open(browser, base, '');
    firstFrames.push(await page.evaluate(() => korvane.firstFrameAt()));
    await context.close();
  }
  console.log(`first frame after the start of the load: ${Median(firstFrames).toFixed(0)} ms ` +
              `(median of ${kRuns}: ${firstFrames.map((t) => t.toFixed(0)).join(', ')})`);

  for (const [machine, name] of [[0, 'MC-10'], [3, 'Alice 90'], [11, 'Alice 90 with disks']]) {
    const { context, page } = await Open(browser, base, `?machine=${machine}`);
    const page_ = [];
    const native = [];
    for (let run = 0; run < kRuns; ++run) {
      page_.push(await page.evaluate((cycles) => {
        korvane.stop();
        // In calls of a million cycles, as a busy page would make them: the
        // engine swaps in its optimised code between calls, never inside one.
        const kCall = 1e6;
        const api = korvane.api();
        for (let done = 0; done < 20 * kCall; done += kCall) api.runCycles(kCall);
        const started = performance.now();
        for (let done = 0; done < cycles; done += kCall) api.runCycles(kCall);
        return cycles / ((performance.now() - started) / 1000);
      }, kCycles));
      native.push(CliCyclesPerSecond(machine));
    }
    await context.close();
    const ratio = Median(page_) / Median(native);
    console.log(`${name}: page ${Millions(Median(page_))} cycles/s, korvane-cli ${Millions(Median(native))} ` +
                `cycles/s: ${(100 * ratio).toFixed(0)} % of native (medians of ${kRuns})`);
  }

  {
    const { context, page } = await Open(browser, base, '');
    const client = await page.createCDPSession();
    await client.send('Performance.enable');
    const busy = async () => {
      const { metrics } = await client.send('Performance.getMetrics');
      return metrics.find((metric) => metric.name === 'TaskDuration').value;
    };
    await new Promise((resolve) => setTimeout(resolve, 2000));
    const before = await busy();
    const frames = await page.evaluate(() => korvane.api().framesPresented());
    await new Promise((resolve) => setTimeout(resolve, kIdleSeconds * 1000));
    const share = (await busy()) - before;
    const presented = (await page.evaluate(() => korvane.api().framesPresented())) - frames;
    console.log(`idle at the prompt in real time: main thread busy ${(100 * share / kIdleSeconds).toFixed(1)} % ` +
                `of ${kIdleSeconds} s (${presented} frames presented, host clock: no sound yet)`);
    await context.close();
  }

  const size = (name) => fs.statSync(path.join(webDir, name)).size;
  const files = ['korvane.wasm', 'korvane.js', 'korvane-page.js', 'index.html', 'korvane-page.css'];
  console.log('sizes: ' + files.map((name) => `${name} ${(size(name) / 1024).toFixed(0)} KB`).join(', ') +
              `; module and its script ${((size('korvane.wasm') + size('korvane.js')) / 1024).toFixed(0)} KB`);
  await browser.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
}

Main().catch((error) => {
  console.log(error.stack || String(error));
  process.exitCode = 1;
});
