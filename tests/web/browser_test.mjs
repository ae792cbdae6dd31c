// The page in headless Chromium against a static server on 127.0.0.1,
// compared with the headless runner: the same machine after the same
// frames shows the same pixels on the page's canvas as in the runner's
// screenshot.
//
//   node browser_test.mjs WEB_DIR KORVANE_CLI NODE_MODULES
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { LaunchChromium, Serve } from './page_harness.mjs';

const [webDir, cliPath, modules] = process.argv.slice(2);
const require = createRequire(path.resolve(modules) + '/');
const puppeteer = require('puppeteer-core');
const here = path.dirname(fileURLToPath(import.meta.url));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'korvane-web-test-'));
const fixtures = path.join(work, 'served');
fs.mkdirSync(fixtures);
// The page's pictures at a desktop's and a phone's size, for a person to look at.
const screenshots = process.env.KORVANE_WEB_SCREENSHOTS || path.join(work, 'screenshots');
fs.mkdirSync(screenshots, { recursive: true });

const kWidth = 1008;
const kHeight = 270;
const kMachines = [0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11];  // 7 does not exist

// --- The runner ---------------------------------------------------------------------

// Runs korvane-cli in an empty folder of its own (no ROM images, no
// settings), as the page starts with an empty store. The folder is also its
// program directory, so the user's own (~/.local/share/korvane) is never
// read or made.
function Cli(args) {
  const folder = fs.mkdtempSync(path.join(work, 'cli-'));
  const command = args[0] === 'run' ? ['run', '--home', folder, ...args.slice(1)] : args;
  const output = execFileSync(path.resolve(cliPath), command, { cwd: folder, encoding: 'latin1' });
  return { folder, output };
}

// The runner's screenshot: a 32-bit bottom-up BMP of one pixel per dot (a
// dot is 3 frame pixels wide, 2 in 80 columns). Returned as the frame's RGB
// rows, top line first, each dot repeated over its width, as the canvas
// holds the frame.
function ReadBmp(file) {
  const bytes = fs.readFileSync(file);
  const offset = bytes.readUInt32LE(10);
  const width = bytes.readInt32LE(18);
  const height = bytes.readInt32LE(22);
  const dotWidth = kWidth / width;
  if (![2, 3].includes(dotWidth) || Math.abs(height) !== kHeight || bytes.readUInt16LE(28) !== 32)
    throw new Error(`unexpected screenshot ${width}x${height}`);
  const rgb = Buffer.alloc(kWidth * kHeight * 3);
  for (let y = 0; y < kHeight; ++y) {
    const line = height > 0 ? kHeight - 1 - y : y;
    for (let x = 0; x < kWidth; ++x) {
      const from = offset + (line * width + Math.floor(x / dotWidth)) * 4;
      const to = (y * kWidth + x) * 3;
      rgb[to] = bytes[from + 2];
      rgb[to + 1] = bytes[from + 1];
      rgb[to + 2] = bytes[from];
    }
  }
  return rgb;
}

function CliPicture(args) {
  const { folder } = Cli(['run', ...args, '--screenshot', 'shot.bmp']);
  return ReadBmp(path.join(folder, 'shot.bmp'));
}

// --- The page --------------------------------------------------------------------------

let browser;
let base;

// A page in a browser context of its own (a new profile's storage), or a
// second tab beside another page in that page's context.
async function OpenPage(query = '', { beside = null, viewport = { width: 900, height: 800 }, before = null } = {}) {
  const context = beside ? beside.browserContext() : await browser.createBrowserContext();
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  // Leaving a page with a typed program asks first; the test always leaves.
  page.on('dialog', (dialog) => dialog.accept());
  await page.setViewport(viewport);
  if (before) await page.evaluateOnNewDocument(before);
  await page.goto(base + query);
  await page.waitForFunction(() => window.korvane && window.korvane.ready, { timeout: 20000 });
  return page;
}

const Evaluate = (page, f, ...args) => page.evaluate(f, ...args);

async function WaitFrames(page, count) {
  await page.waitForFunction((n) => korvane.api().framesPresented() >= n, { timeout: 20000 }, count);
}

// Stops the page's pace and returns the number of the frame on the canvas.
async function Stop(page) {
  return Evaluate(page, () => {
    korvane.stop();
    korvane.draw();
    return korvane.api().frameNumber();
  });
}

async function CanvasPicture(page) {
  const encoded = await Evaluate(page, () => {
    const canvas = document.getElementById('screen');
    const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const rgb = new Uint8Array((rgba.length / 4) * 3);
    for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
      rgb[j] = rgba[i];
      rgb[j + 1] = rgba[i + 1];
      rgb[j + 2] = rgba[i + 2];
    }
    let text = '';
    for (let i = 0; i < rgb.length; i += 0x8000) text += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
    return btoa(text);
  });
  return Buffer.from(encoded, 'base64');
}

function Differences(a, b) {
  let differing = 0;
  for (let i = 0; i < a.length; i += 3)
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) ++differing;
  return differing;
}

function ExpectSamePicture(canvas, expected, what) {
  if (canvas.length !== expected.length) throw new Error(`${what}: canvas of ${canvas.length / 3} pixels`);
  const differing = Differences(canvas, expected);
  if (differing) throw new Error(`${what}: ${differing} pixels differ`);
}

// Real key events: down, held a moment, up, as a person types.
async function TypeKeys(page, codes) {
  for (const code of codes) {
    await page.keyboard.down(code);
    await new Promise((resolve) => setTimeout(resolve, 60));
    await page.keyboard.up(code);
    await new Promise((resolve) => setTimeout(resolve, 60));
  }
}

// The screen's lines are read without the blanks that end them.
async function WaitScreenText(page, wanted, timeout = 15000) {
  try {
    await page.waitForFunction((text) => korvane.api().screenText().replace(/ +\n/g, '\n').includes(text),
                               { timeout }, wanted);
  } catch (e) {
    const shown = await Evaluate(page, () => korvane.api().screenText());
    throw new Error(`"${wanted}" never shown; the screen reads:\n${shown.trimEnd()}`);
  }
}

async function Upload(page, file) {
  const before = await Evaluate(page, () => korvane.opened);
  const input = await page.$('#file');
  await input.uploadFile(file);
  await page.waitForFunction((n) => korvane.opened > n, { timeout: 10000 }, before);
}

const Lines = (text) => text.split('\n').map((line) => line.trimEnd());

// A tape through the file input, loaded with L and listed with B: the
// page's screen reads as the runner's after the same commands.
async function LoadAndList(fileName) {
  const page = await OpenPage();
  await WaitFrames(page, 25);
  await Upload(page, path.join(fixtures, fileName));
  const status = await Evaluate(page, () => korvane.api().status());
  if (!status.includes('prog.k7') && !status.includes(fileName)) throw new Error(`status bar: ${status}`);
  await TypeKeys(page, ['KeyL', 'Enter']);
  await WaitScreenText(page, '\n>', 15000);
  await TypeKeys(page, ['KeyB', 'Enter']);
  await WaitScreenText(page, '10 PRINT "HI"');
  await new Promise((resolve) => setTimeout(resolve, 500));
  const { output } = Cli(['run', '--tape', path.join(fixtures, fileName), '--type', 'L\r', '--frames', '249',
                          '--type', 'B\r', '--frames', '125', '--print-screen']);
  const shown = Lines(await Evaluate(page, () => korvane.api().screenText()));
  const expected = Lines(output).slice(0, shown.length);
  for (let row = 0; row < expected.length; ++row) {
    if (shown[row] !== expected[row])
      throw new Error(`row ${row}: page "${shown[row]}", runner "${expected[row]}"`);
  }
  return page;
}


// A cassette image of one machine-code file: a name block, one data block
// and the end-of-file block, each after a short leader, as the ROMs write
// them. The program writes `text` at the fourth row of the MC-10's screen
// and waits there.
function MachineCodeTape(text) {
  const code = [];
  for (let i = 0; i < text.length; ++i) code.push(0x86, text.charCodeAt(i), 0xB7, 0x40, 0x60 + i);  // LDAA #c; STAA
  code.push(0x20, 0xFE);  // BRA *
  const load = 0x4E00;
  const block = (type, data) => {
    const sum = data.reduce((total, byte) => total + byte, type + data.length) & 0xFF;
    return [...Array(16).fill(0x55), 0x3C, type, data.length, ...data, sum, 0x55];
  };
  const name = [...'MCODE   '].map((ch) => ch.charCodeAt(0));
  const header = [...name, 0x02, 0x00, 0x00, load >> 8, load & 0xFF, load >> 8, load & 0xFF];
  return Buffer.from([...block(0x00, header), ...block(0x01, code), ...block(0xFF, [])]);
}

const Messages = (page) => Evaluate(page, () => document.getElementById('messages').innerText +
                                              document.getElementById('notices').innerText);

async function Wait(milliseconds) { await new Promise((resolve) => setTimeout(resolve, milliseconds)); }

// The names IndexedDB holds for the page's context.
const Stored = (page) => Evaluate(page, () => korvane.stored());

// --- The cases ---------------------------------------------------------------------

const cases = [
  ['the default machine boots to the picture the runner shows after the same frames', async () => {
    const page = await OpenPage();
    await WaitFrames(page, 75);
    const frames = await Stop(page);
    const label = (await Evaluate(page, () => korvane.api().status())).split('\t')[0];
    if (label !== 'Alice90+Disk') throw new Error(`status bar names ${label}`);
    ExpectSamePicture(await CanvasPicture(page), CliPicture(['--frames', String(frames)]), `frame ${frames}`);
  }],

  ['keys typed into the page reach the machine: H and Enter list the commands', async () => {
    const page = await OpenPage();
    await WaitFrames(page, 50);
    await TypeKeys(page, ['KeyH', 'Enter']);
    await WaitScreenText(page, 'COPY 0 TO 1');
    await new Promise((resolve) => setTimeout(resolve, 500));
    await Stop(page);
    const canvas = await CanvasPicture(page);
    // The runner types through its keyboard simulation, in its own time:
    // the picture is the same but the cursor may be in either phase of its
    // blinking, so one of the pictures of the next half second matches.
    for (let frames = 0; frames <= 60; frames += 3) {
      if (Differences(canvas, CliPicture(['--type', 'H\r', '--frames', String(frames)])) === 0) return;
    }
    throw new Error('no picture of the runner after H and Enter matches the canvas');
  }],

  ['a .k7 through the file input loads with L and lists with B', async () => {
    await LoadAndList('prog.k7');
  }],

  ['a .txt listing through the file input loads with L and lists with B', async () => {
    await LoadAndList('prog.txt');
  }],

  ['a tape named in the address is loaded at start', async () => {
    const page = await OpenPage('?tape=prog.k7');
    const status = await Evaluate(page, () => korvane.api().status());
    if (!status.includes('prog.k7')) throw new Error(`status bar: ${status}`);
  }],

  ['Run starts a BASIC tape named in the address on a machine with BASIC, saying so', async () => {
    // The default Alice 90's firmware is the monitor, which cannot run BASIC:
    // a .k7 goes to the Alice 4K.
    const page = await OpenPage('?tape=prog.k7&run');
    await WaitScreenText(page, '\nHI', 20000);
    const machine = await Evaluate(page, () => korvane.api().machine());
    if (machine !== 1) throw new Error(`the program ran on machine ${machine}`);
    const status = await Evaluate(page, () => document.getElementById('status').innerText);
    if (!status.includes('Korvane switched to Alice4K')) throw new Error(`no word of the switch: ${status}`);
    const address = await Evaluate(page, () => location.search);
    if (!address.includes('machine=Alice4K')) throw new Error(`the address reads ${address}`);
    // Share gives the same start again: the machine, the tape served, run.
    await page.click('#share');
    const link = await Evaluate(page, () => korvane.shared);
    if (!link.endsWith('?machine=Alice4K&tape=prog.k7&run')) throw new Error(`Share gives ${link}`);
  }],

  ['Run with no tape asks for one and starts it; Ctrl-drop starts it too', async () => {
    fs.writeFileSync(path.join(fixtures, 'mcode.k7'), MachineCodeTape('MCODE OK'));
    const bytes = Array.from(fs.readFileSync(path.join(fixtures, 'mcode.k7')));
    for (const how of ['button', 'ctrl-drop']) {
      const page = await OpenPage('?machine=MC10');
      await WaitFrames(page, 10);
      if (how === 'button') {
        const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#run')]);
        await chooser.accept([path.join(fixtures, 'mcode.k7')]);
      } else {
        await Evaluate(page, (data) => {
          const transfer = new DataTransfer();
          transfer.items.add(new File([new Uint8Array(data)], 'mcode.k7'));
          document.getElementById('screen').dispatchEvent(
              new DragEvent('drop', { dataTransfer: transfer, ctrlKey: true, bubbles: true, cancelable: true }));
        }, bytes);
      }
      await WaitScreenText(page, 'MCODE OK', 20000);
    }
  }],

  ['characters typed on a US keyboard are the characters the machine types, and Backspace deletes', async () => {
    for (const machine of ['MC10', 'Alice4K']) {
      const page = await OpenPage(`?machine=${machine}`);
      await WaitScreenText(page, 'OK');
      await page.keyboard.type('PRINT "HI";(1+2)*3X', { delay: 40 });
      await page.keyboard.press('Backspace', { delay: 40 });
      await page.keyboard.press('Enter');
      await WaitScreenText(page, 'PRINT "HI";(1+2)*3\n');
      await WaitScreenText(page, 'HI 9');
    }
  }],

  ['Tab leaves the screen and the browser keeps its shortcuts', async () => {
    const page = await OpenPage();
    await WaitFrames(page, 5);
    await Evaluate(page, () => {
      window.cancelled = [];
      window.addEventListener('keydown', (event) => { if (event.defaultPrevented) window.cancelled.push(event.key); });
    });
    for (const key of ['F5', 'F11', 'F12', 'F1']) await page.keyboard.press(key);
    for (const letter of ['r', 'l', 'f', 'p']) {
      await page.keyboard.down('Control');
      await page.keyboard.press(letter);
      await page.keyboard.up('Control');
    }
    // The machine's keys stay the machine's.
    await page.keyboard.press('Space');
    const cancelled = await Evaluate(page, () => window.cancelled);
    if (cancelled.join(' ') !== ' ') throw new Error(`the page took ${cancelled.join(', ')}`);
    await page.keyboard.press('Tab');
    const focused = await Evaluate(page, () => document.activeElement.id || document.activeElement.tagName);
    if (focused === 'screen') throw new Error('Tab stayed on the screen');
  }],

  ['on a phone the keyboard is under the screen and takes taps, SHIFT latched for one key', async () => {
    const page = await OpenPage('?machine=MC10', { viewport: { width: 360, height: 640, isMobile: true, hasTouch: true } });
    await WaitScreenText(page, 'OK');
    const layout = await Evaluate(page, () => ({
      keyboard: !document.getElementById('keyboard').hidden,
      toolbar: document.getElementById('controls').offsetHeight,
      screen: document.getElementById('screen').getBoundingClientRect().width,
      overflow: document.documentElement.scrollWidth,
    }));
    if (!layout.keyboard || layout.toolbar > 60 || layout.screen !== 360 || layout.overflow > 360)
      throw new Error(`phone layout: ${JSON.stringify(layout)}`);
    // P R I N T space, SHIFT 2 ("), H I, SHIFT 2, ENTER on the MC-10's keys.
    for (const code of [16, 18, 9, 14, 20, 31, 55, 34, 8, 9, 55, 34, 30]) {
      const key = await page.$(`#keyboard .key[data-code="${code}"]`);
      const box = await key.boundingBox();
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
      await Wait(60);
    }
    await WaitScreenText(page, 'PRINT "HI"\nHI');
    if (await Evaluate(page, () => document.querySelector('#keyboard .key[data-code="55"]').getAttribute('aria-pressed')) !== 'false')
      throw new Error('SHIFT stayed latched');
    await page.screenshot({ path: path.join(screenshots, 'phone-360x640.png') });
  }],

  ['two tabs: the files one wrote survive the other taking over', async () => {
    const first = await OpenPage('?machine=MC10');
    const second = await OpenPage('?machine=MC10', { beside: first });
    if (!(await Evaluate(first, () => korvane.owner())) || (await Evaluate(second, () => korvane.owner())))
      throw new Error('the first tab should own the files, the second read only');
    if (!(await Messages(second)).includes('Another Korvane tab holds the kept files')) throw new Error('no read-only notice');
    // A tab in the background gets no animation frames: the machine in front runs.
    await first.bringToFront();
    await WaitScreenText(first, 'OK');
    await first.click('#new-tape');
    await first.keyboard.type('10 PRINT 1\n', { delay: 40 });
    await first.keyboard.type('CSAVE "P"\n', { delay: 40 });
    await WaitScreenText(first, 'CSAVE "P"\nOK');
    await first.click('#browser-keys');
    await first.keyboard.press('F11');
    await Evaluate(first, () => korvane.save());
    const written = await Stored(first);
    for (const name of ['korvane.k7', 'korvane01.mrx'])
      if (!written.includes(name)) throw new Error(`${name} not stored: ${written}`);
    // The second tab, which never saw those files, takes over and saves its own.
    await second.bringToFront();
    await second.click('#take-over');
    await Evaluate(second, () => {
      const volume = document.getElementById('volume');
      volume.value = '2';
      volume.dispatchEvent(new Event('input'));
      return korvane.save();
    });
    if (await Evaluate(first, () => korvane.owner())) throw new Error('the first tab still owns the files');
    await second.reload();
    await second.waitForFunction(() => window.korvane && window.korvane.ready, { timeout: 20000 });
    const kept = await Stored(second);
    for (const name of ['korvane.k7', 'korvane01.mrx'])
      if (!kept.includes(name)) throw new Error(`${name} lost: ${kept}`);
    if (await Evaluate(second, () => korvane.module().FS.stat('/korvane/korvane.k7').size) < 20) throw new Error('empty tape');
  }],

  ['the kept files are listed with their sizes and deleted; a file opened from the computer is not kept', async () => {
    const page = await OpenPage('?machine=MC10');
    await WaitFrames(page, 5);
    await Upload(page, path.join(fixtures, 'prog.k7'));
    await page.click('#quick-snapshot');
    await Evaluate(page, () => korvane.save());
    await page.click('#show-storage');
    const rows = () => Evaluate(page, () => Array.from(document.querySelectorAll('#storage tr'), (row) => row.innerText));
    const listed = (await rows()).join('\n');
    if (!/korvane01\.mrx\s+[\d\s,.\u202f]+ bytes/.test(listed) || listed.includes('prog.k7'))
      throw new Error(`the list reads:\n${listed}`);
    if ((await Stored(page)).includes('prog.k7')) throw new Error('the opened tape was stored');
    await page.click('#storage tr[data-name="korvane01.mrx"] .delete');
    await page.waitForFunction(() => !document.querySelector('#storage tr[data-name="korvane01.mrx"]'), { timeout: 5000 });
    if ((await Stored(page)).includes('korvane01.mrx')) throw new Error('still stored after its deletion');
  }],

  ['F8 after a reload restores the newest quick snapshot kept', async () => {
    const page = await OpenPage('?machine=MC10');
    await WaitScreenText(page, 'OK');
    await page.keyboard.type('PRINT 4321\n', { delay: 40 });
    await WaitScreenText(page, ' 4321');
    await page.click('#quick-snapshot');
    await Evaluate(page, () => korvane.save());
    await page.reload();
    await page.waitForFunction(() => window.korvane && window.korvane.ready, { timeout: 20000 });
    await page.focus('#screen');
    await page.keyboard.press('F8');
    await WaitScreenText(page, ' 4321');
  }],

  ['the address: a missing tape and an unknown machine are named, MC10+16K is taken as the list shows it', async () => {
    const table = [
      ['?tape=nothere.k7', 'The tape nothere.k7 is not beside the page', 11],
      ['?machine=Bogus', 'Korvane knows no machine Bogus', 11],
      ['?machine=MC10%2B16K', '', 4],
      ['?machine=mc10-32k-disk', '', 8],
    ];
    for (const [query, message, machine] of table) {
      const page = await OpenPage(query);
      const messages = await Messages(page);
      if (message && !messages.includes(message)) throw new Error(`${query}: ${messages}`);
      if (!message && messages.includes('Warning')) throw new Error(`${query}: ${messages}`);
      const state = await Evaluate(page, () => ({ machine: korvane.api().machine(), tape: korvane.api().tapePath() }));
      if (state.machine !== machine || state.tape) throw new Error(`${query}: ${JSON.stringify(state)}`);
    }
  }],

  ['a failing IndexedDB is said once and the page goes on in memory', async () => {
    const page = await OpenPage('?machine=MC10', { before: () => {
      indexedDB.open = () => { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
    } });
    await WaitScreenText(page, 'OK');
    await page.click('#new-tape');
    await page.keyboard.type('PRINT 7\n', { delay: 40 });
    await WaitScreenText(page, ' 7');
    await Evaluate(page, () => korvane.save());
    await Evaluate(page, () => korvane.save());
    const notices = await Evaluate(page, () => document.querySelectorAll('#storage-failed').length);
    const text = await Messages(page);
    if (notices !== 1 || !text.includes('QuotaExceededError')) throw new Error(`${notices} notices:\n${text}`);
    if (page.errors.length) throw new Error(page.errors.join('\n'));
  }],

  ['the screenshot is the frame at its own size, and the desktop screenshot is looked at', async () => {
    const page = await OpenPage('?machine=MC10');
    await WaitScreenText(page, 'OK');
    await page.click('#save-screenshot');
    const size = await Evaluate(page, () => korvane.lastScreenshot);
    if (!size || size[0] !== 336 || size[1] !== 270) throw new Error(`screenshot of ${size}`);
    await page.setViewport({ width: 1280, height: 800 });
    await page.click('#show-keyboard');
    await page.screenshot({ path: path.join(screenshots, 'desktop-1280x800.png') });
  }],

  ['the monitor\'s T plays a tone through the audio graph', async () => {
    const page = await OpenPage();
    await WaitFrames(page, 25);
    await TypeKeys(page, ['KeyT', 'Enter']);
    let peak = 0;
    for (let tries = 0; tries < 150 && peak < 0.05; ++tries) {
      peak = Math.max(peak, await Evaluate(page, () => korvane.soundPeak()));
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    const state = await Evaluate(page, () => korvane.audioState());
    if (peak < 0.05) throw new Error(`sound peak ${peak}, audio ${state}`);
  }],

  ['a snapshot saved and restored through the file input brings the same picture back', async () => {
    const page = await OpenPage();
    await WaitFrames(page, 25);
    await TypeKeys(page, ['KeyH', 'Enter']);
    await WaitScreenText(page, 'COPY 0 TO 1');
    await Stop(page);
    const encoded = await Evaluate(page, () => {
      const api = korvane.api();
      if (!api.saveSnapshot('/tmp/test.mrx')) return '';
      const bytes = korvane.module().FS.readFile('/tmp/test.mrx');
      api.runFrames(30);
      korvane.draw();
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    });
    if (!encoded) throw new Error('the snapshot was not saved');
    const saved = await CanvasPicture(page);
    fs.writeFileSync(path.join(fixtures, 'test.mrx'), Buffer.from(encoded, 'base64'));
    await Evaluate(page, () => {
      korvane.api().hardReset();
      korvane.api().runFrames(75);
    });
    await Upload(page, path.join(fixtures, 'test.mrx'));
    await Evaluate(page, () => {
      korvane.api().runFrames(30);
      korvane.draw();
    });
    ExpectSamePicture(await CanvasPicture(page), saved, 'after the restore');
  }],

  ['the settings and a tape the machine wrote are there again after a reload', async () => {
    const page = await OpenPage();
    await page.select('#machine', '3');
    await page.select('#language', '1');
    await Evaluate(page, () => {
      const volume = document.getElementById('volume');
      volume.value = '7';
      volume.dispatchEvent(new Event('input'));
    });
    // A new tape is there to be written on.
    await page.click('#new-tape');
    await page.waitForFunction(() => korvane.api().tapePath() !== '', { timeout: 10000 });
    await TypeKeys(page, ['KeyS', 'Space', 'KeyX', 'Space', 'Digit5', 'Digit0', 'Digit0', 'Digit0', 'Space',
                          'Digit5', 'Digit0', 'Digit1', 'Digit0', 'Enter']);
    await WaitScreenText(page, 'OK');
    await Evaluate(page, () => korvane.save());
    await page.reload();
    await page.waitForFunction(() => window.korvane && window.korvane.ready, { timeout: 20000 });
    const kept = await Evaluate(page, () => {
      const api = korvane.api();
      const tape = api.tapePath();
      return { machine: api.machine(), language: api.language(), volume: api.volume(), tape,
               size: tape ? korvane.module().FS.stat(tape).size : 0, label: document.getElementById('reset').textContent };
    });
    const expected = { machine: 3, language: 1, volume: 7, tape: '/korvane/korvane.k7' };
    for (const [key, value] of Object.entries(expected))
      if (kept[key] !== value) throw new Error(`after the reload ${key} is ${kept[key]}, not ${value}`);
    if (kept.size < 20) throw new Error(`the tape holds ${kept.size} bytes`);
    if (kept.label !== 'Reset program') throw new Error(`the reset button reads "${kept.label}"`);
  }],

  ['the keyboard picture follows the machine: QWERTY on the MC-10, AZERTY on the Alice, with the PC keys', async () => {
    for (const [query, letters] of [['?machine=mc10', 'QWERTY'], ['?machine=alice32', 'AZERTY']]) {
      const page = await OpenPage(query);
      await page.click('#show-keyboard');
      const keys = await Evaluate(page, () => Array.from(document.querySelectorAll('#keyboard .key'),
                                                         (key) => key.firstChild.textContent + '/' + key.lastChild.textContent));
      // The second row: BREAK, then the letters under the PC's Q W E R T Y.
      const row = keys.slice(14, 20).join(' ');
      const expected = Array.from(letters, (letter, i) => letter + '/' + 'QWERTY'[i]).join(' ');
      if (row !== expected) throw new Error(`${query}: ${row}, not ${expected}`);
      if (await Evaluate(page, () => document.getElementById('keyboard').hidden)) throw new Error('not shown');
    }
  }],

  ['files the machine cannot use give warnings in the page, and the machine runs on', async () => {
    const page = await OpenPage();
    const junk = Buffer.alloc(70000);
    for (let i = 0; i < junk.length; ++i) junk[i] = (i * 7919 + 13) & 0xFF;
    const names = ['junk.wav', 'junk.mrx', 'junk.fd', 'junk.zip', 'junk.k7'];
    for (const name of names) fs.writeFileSync(path.join(fixtures, name), junk);
    fs.writeFileSync(path.join(fixtures, 'empty.wav'), Buffer.alloc(0));
    for (const name of [...names, 'empty.wav']) await Upload(page, path.join(fixtures, name));
    const messages = await Evaluate(page, () => document.getElementById('messages').innerText);
    for (const wanted of ['Korvane cannot open this kind of file: /tmp/junk.zip', 'junk.mrx', 'junk.wav'])
      if (!messages.includes(wanted)) throw new Error(`no warning names ${wanted}:\n${messages}`);
    const frames = await Evaluate(page, () => korvane.api().framesPresented());
    await WaitFrames(page, frames + 13);
    if (page.errors.length) throw new Error(page.errors.join('\n'));
  }],

  ...kMachines.map((type) => [`configuration ${type} boots to its prompt as the runner shows it`, async () => {
    const labels = ['mc10', 'alice4k', 'alice32', 'alice90', 'mc10-16k', 'alice4k-16k', 'alice32-16k', '',
                    'mc10-32k-disk', 'alice4k-32k-disk', 'alice32-32k-disk', 'alice90-disk'];
    const page = await OpenPage(`?machine=${labels[type]}`);
    await WaitFrames(page, 67);
    // The monitor's prompt, or BASIC's where the built-in firmware is BASIC.
    await page.waitForFunction(() => /\n(>|OK)/.test(korvane.api().screenText()), { timeout: 15000 });
    const frames = await Stop(page);
    if (await Evaluate(page, () => korvane.api().machine()) !== type) throw new Error('another machine started');
    const expected = CliPicture(['--machine', String(type), '--frames', String(frames)]);
    ExpectSamePicture(await CanvasPicture(page), expected, `frame ${frames}`);
  }]),
];

// --- Run ---------------------------------------------------------------------------------

async function Main() {
  fs.copyFileSync(path.join(here, '..', 'data', 'prog.txt'), path.join(fixtures, 'prog.txt'));
  Cli(['listing', path.join(fixtures, 'prog.txt'), path.join(fixtures, 'prog.k7')]);
  const server = await Serve([webDir, fixtures]);
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await LaunchChromium(puppeteer, fs.mkdtempSync(path.join(work, 'profile-')));
  let passed = 0;
  let failed = 0;
  // KORVANE_WEB_ONLY=words runs only the cases whose names hold them.
  const only = process.env.KORVANE_WEB_ONLY;
  for (const [name, run] of cases) {
    if (only && !name.includes(only)) continue;
    try {
      await run();
      ++passed;
      console.log(`ok     ${name}`);
    } catch (error) {
      ++failed;
      console.log(`FAILED ${name}\n       ${String(error.message).replace(/\n/g, '\n       ')}`);
    } finally {
      for (const context of browser.browserContexts()) if (context !== browser.defaultBrowserContext()) await context.close();
    }
  }
  await browser.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
  console.log(`web: ${passed} passed, ${failed} failed`);
  process.exitCode = failed ? 1 : 0;
}

Main().catch((error) => {
  console.log(error.stack || String(error));
  if (browser) browser.close();
  process.exitCode = 1;
});
