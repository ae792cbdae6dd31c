// Korvane's page: drives the module (korvane.js / korvane.wasm) from the
// browser. The machine runs in whole sound buffers of 512 samples at
// 22,050 Hz: once the page has sound, as many as keep the sound a little
// ahead of the audio clock; before the first click or key (browsers start
// sound only after one), as many as the host clock asks for.
'use strict';

(() => {
  const kRate = 22050;
  const kBufferSamples = 512;
  const kBufferSeconds = kBufferSamples / kRate;
  const kAudioLead = 0.1;  // seconds of sound queued ahead of the audio clock
  const kMostBuffersPerTick = 8;
  // A key goes up no sooner than this many buffers (46 ms) after it went
  // down, or the machine, which looks at its keyboard every few
  // milliseconds, might miss a quick tap.
  const kShortestPress = 2;
  const kStore = '/korvane';
  const kSaveEveryMs = 3000;
  // Media limits of the library: a larger file is handed over cut one byte
  // past the limit, so the library refuses it with its own warning without
  // the page holding the whole file.
  const kLargestTape = 16 << 20;
  const kLargestRecording = 1 << 30;
  const kLargestOther = 16 << 20;
  const kOpenable = ['k7', 'c10', 'cas', 'wav', 'txt', 'fd', 'mrx'];
  // The rows of the library's message table the page shows.
  const kRowWarningCaption = 10;
  const kRowHelpCaption = 8;
  const kRowAliceKeyboard = 73;
  const kRowMc10Keyboard = 74;
  const kRowScreenshotSaved = 132;
  const kRowScreenshotError = 134;
  const kRowSnapshotSaved = 135;
  const kRowSnapshotError = 137;

  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const context = canvas.getContext('2d', { alpha: false });

  let M = null;      // the module
  let api = null;    // its functions
  let audio = null;  // the AudioContext, from the first gesture on
  let analyser = null;
  let clockIsAudio = false;
  let producedUntil = 0;  // clock time the sound produced so far reaches
  let running = true;
  let shownFrame = -1;
  let shownStatus = -1;
  let nextDrive = 0;
  let blanking = false;
  let firstFrameAt = null;
  let buffersRun = 0;
  const pressedAt = new Map();  // key code -> buffersRun when it went down
  const pendingReleases = new Set();

  // --- Text -------------------------------------------------------------------

  // A menu text without its accelerator and shortcut column: "Reset program".
  function Label(row, number) {
    let text = api.text(row).replace(/&/g, '').split(/\s{2,}/)[0].replace(/\.\.\.$/, '').trim();
    if (number !== undefined) text = text.replace('%i', number);
    return text;
  }

  function ApplyLanguage() {
    document.documentElement.lang = api.language() === 1 ? 'en' : 'fr';
    for (const element of document.querySelectorAll('[data-row]')) {
      const number = element.dataset.number;
      const label = Label(Number(element.dataset.row), number === '' ? '' : number);
      const arrow = element.tagName === 'BUTTON' && element.id.startsWith('save-') &&
                    !element.id.startsWith('save-s') ? '\u2193 ' : '';
      element.textContent = arrow + label.replace(/\s+$/, '');
    }
    $('show-keyboard').textContent = Label(api.baseModel() === 0 ? kRowMc10Keyboard : kRowAliceKeyboard);
    $('monitor-help').textContent = 'H \u21B5';
    // The page's own keys, each with the command it gives.
    $('help-keys').textContent = [['Esc', 57], ['Scroll Lock', 58], ['Pause', 56], ['F8', 55], ['F11', 54],
                                  ['F12', 53]].map(([key, row]) => key + ' : ' + Label(row)).join(' \u2014 ');
    $('help').setAttribute('aria-label', Label(kRowHelpCaption));
    FillMachines();
  }

  function FillMachines() {
    const select = $('machine');
    select.textContent = '';
    for (let type = 0; type < api.machineCount(); ++type) {
      if (!api.machineOffered(type)) continue;
      const option = document.createElement('option');
      option.value = type;
      option.textContent = api.machineLabel(type);
      select.append(option);
    }
    select.value = api.machine();
  }

  // --- Messages ---------------------------------------------------------------

  function ShowMessage(caption, text) {
    const box = document.createElement('div');
    box.className = 'message';
    box.setAttribute('role', 'alert');
    const title = document.createElement('strong');
    title.textContent = caption.trim();
    const body = document.createElement('pre');
    body.textContent = text;
    const ok = document.createElement('button');
    ok.textContent = 'OK';
    ok.addEventListener('click', () => { box.remove(); canvas.focus(); });
    box.append(title, body, ok);
    const messages = $('messages');
    messages.append(box);
    // The oldest go when many pile up.
    while (messages.children.length > 8) messages.firstChild.remove();
  }

  function ShowWarnings() {
    for (let text = api.nextWarning(); text; text = api.nextWarning())
      ShowMessage(api.text(kRowWarningCaption), text);
  }

  // --- Picture and status ---------------------------------------------------------

  function Draw() {
    if (blanking) return;
    api.frameTaken();
    const serial = api.frameSerial();
    if (serial === shownFrame) return;
    shownFrame = serial;
    const width = api.frameWidth();
    const height = api.frameHeight();
    const pixels = new Uint8ClampedArray(M.HEAPU8.buffer, api.frame(), width * height * 4);
    context.putImageData(new ImageData(pixels, width, height), 0, 0);
    // From the start of the page's navigation.
    if (firstFrameAt === null && api.frameNumber() > 0) firstFrameAt = performance.now();
  }

  function ShowStatus() {
    const changes = api.statusChanges();
    if (changes === shownStatus) return;
    shownStatus = changes;
    const parts = api.status().split('\t');
    const spans = $('status').children;
    for (let i = 0; i < spans.length; ++i) spans[i].textContent = parts[i] || '';
    $('pause').setAttribute('aria-pressed', api.paused() ? 'true' : 'false');
    const disks = api.hasDisks();
    $('save-disk0').disabled = !api.diskPath(0);
    $('save-disk1').disabled = !api.diskPath(1);
    $('save-disk0').hidden = $('save-disk1').hidden = !disks;
    $('save-tape').disabled = !api.tapePath();
    $('unload-tape').disabled = !api.tapePath();
  }

  // --- Sound and pace ---------------------------------------------------------------

  function StartAudio() {
    if (audio) {
      if (audio.state === 'suspended') audio.resume();
      return;
    }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try {
      audio = new Context({ sampleRate: kRate });
    } catch (e) {
      audio = new Context();  // buffers of 22,050 Hz are resampled as they play
    }
    analyser = audio.createAnalyser();
    analyser.fftSize = 2048;
    analyser.connect(audio.destination);
    audio.resume();
  }

  function Play(samples, at) {
    const buffer = audio.createBuffer(1, samples.length, kRate);
    const channel = buffer.getChannelData(0);
    for (let i = 0; i < samples.length; ++i) channel[i] = (samples[i] - 128) / 128;
    const source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(analyser);
    source.start(at);
  }

  function Tick() {
    if (!running) return;
    const useAudio = audio !== null && audio.state === 'running';
    if (useAudio !== clockIsAudio) {
      clockIsAudio = useAudio;
      producedUntil = 0;
    }
    const now = useAudio ? audio.currentTime : performance.now() / 1000;
    // A page that was hidden (no animation frames) does not catch up.
    if (producedUntil < now) producedUntil = now;
    const lead = useAudio ? kAudioLead : kBufferSeconds;
    const wanted = Math.min(kMostBuffersPerTick, Math.ceil((now + lead - producedUntil) / kBufferSeconds));
    if (wanted > 0 && !blanking) {
      const filled = api.fill(wanted);
      buffersRun += filled;
      ReleasePendingKeys();
      if (filled > 0 && useAudio) Play(M.HEAPU8.slice(api.sound(), api.sound() + filled * kBufferSamples), producedUntil);
      producedUntil += Math.max(filled, 1) * kBufferSeconds;
    }
    Draw();
    ShowStatus();
    ShowWarnings();
    requestAnimationFrame(Tick);
  }

  // --- Storage ------------------------------------------------------------------------

  // Writes the machine's changes into /korvane/ and /korvane/ into the
  // browser's storage. The promise settles once the storage has them.
  let saving = null;
  let saveAgain = false;
  function Save() {
    api.flush();
    if (saving) {
      saveAgain = true;
      return saving;
    }
    saving = new Promise((resolve) => M.FS.syncfs(false, () => resolve())).then(() => {
      saving = null;
      if (!saveAgain) return undefined;
      saveAgain = false;
      return Save();
    });
    return saving;
  }

  // --- Files -----------------------------------------------------------------------------

  function Extension(name) {
    const dot = name.lastIndexOf('.');
    return dot < 0 ? '' : name.slice(dot + 1).toLowerCase();
  }

  // Only the file's own name, in printable characters, as a name of /korvane/.
  function SafeName(name) {
    const base = String(name).split(/[\\/]/).pop().replace(/[\u0000-\u001f\u007f]/g, '').trim();
    return base === '' || base === '.' || base === '..' ? 'file' : base;
  }

  function LimitOf(extension) {
    if (extension === 'wav') return kLargestRecording;
    if (['k7', 'c10', 'cas', 'txt'].includes(extension)) return kLargestTape;
    return kLargestOther;
  }

  async function OpenFile(name, blob) {
    name = SafeName(name);
    const extension = Extension(name);
    // Snapshots are read once; media stay in the program directory, where the
    // machine writes them back and the browser keeps them.
    const folder = extension === 'mrx' ? '/tmp/' : kStore + '/';
    if (!kOpenable.includes(extension)) {
      api.open(folder + name, 0);  // says it cannot open this kind of file
      return false;
    }
    const limit = LimitOf(extension);
    const part = blob.size > limit ? blob.slice(0, limit + 1) : blob;
    let bytes;
    try {
      bytes = new Uint8Array(await part.arrayBuffer());
    } catch (e) {
      ShowMessage(api.text(kRowWarningCaption), name + '\n' + e);
      return false;
    }
    const path = folder + name;
    // The machine's own copy, if it changed, is written first, so the file
    // given now is the one that stays.
    api.flush();
    M.FS.writeFile(path, bytes);
    const drive = extension === 'fd' ? Math.min(nextDrive++, 1) : 0;
    const ok = api.open(path, drive) === 1;
    if (extension === 'mrx') M.FS.unlink(path);
    FillMachines();
    ApplyControls();
    shownStatus = -1;
    Save();
    return ok;
  }

  async function OpenFiles(files) {
    nextDrive = 0;
    for (const file of files) {
      await OpenFile(file.name, file);
      ++window.korvane.opened;
    }
    canvas.focus();
  }

  function Download(name, bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  function DownloadMedium(path) {
    if (!path) return;
    api.flush();
    // A tape or disk that could not be written back keeps its bytes in
    // memory only; its warning says so.
    ShowWarnings();
    try {
      Download(path.split('/').pop(), M.FS.readFile(path), 'application/octet-stream');
    } catch (e) {
      ShowMessage(api.text(kRowWarningCaption), path);
    }
  }

  function SaveThrough(write, path, name, type, savedRow, errorRow) {
    if (!write(path)) {
      ShowMessage(Label(errorRow), name);
      return;
    }
    const bytes = M.FS.readFile(path);
    M.FS.unlink(path);
    Download(name, bytes, type);
  }

  function NewTape() {
    let name = 'korvane.k7';
    for (let n = 1; FileExists(kStore + '/' + name); ++n) name = 'korvane' + String(n).padStart(2, '0') + '.k7';
    OpenFile(name, new Blob([]));
  }

  function FileExists(path) {
    try {
      M.FS.stat(path);
      return true;
    } catch (e) {
      return false;
    }
  }

  // --- Keys ---------------------------------------------------------------------------

  // Keys the page keeps for itself, as the desktop's window does. Their
  // key-downs never reach the machine and never end a pause.
  const kPageKeys = {
    Pause: () => { api.setPaused(!api.paused()); shownStatus = -1; },
    Escape: () => api.reset(),
    F8: () => { if (api.quickRestore() === 2) ShowMessage(Label(kRowSnapshotError), ''); AfterRestore(); },
    F11: () => {
      const path = api.quickSnapshot();
      ShowMessage(Label(path ? kRowSnapshotSaved : kRowSnapshotError), path);
      Save();
    },
    F12: () => SaveThrough(api.saveScreenshot, '/tmp/korvane.bmp', 'korvane.bmp', 'image/bmp',
                           kRowScreenshotSaved, kRowScreenshotError),
    ScrollLock: () => BlankThenHardReset(),
  };

  function BlankThenHardReset() {
    if (blanking) return;
    blanking = true;
    context.fillStyle = '#000';
    context.fillRect(0, 0, canvas.width, canvas.height);
    setTimeout(() => {
      blanking = false;
      api.hardReset();
      shownFrame = -1;
      shownStatus = -1;
    }, 1000);
  }

  function AfterRestore() {
    FillMachines();
    ApplyControls();
    shownFrame = -1;
    shownStatus = -1;
  }

  // Alt, F10 and keys held with Alt belong to the browser, as they belong
  // to the desktop's menus.
  function IsSystemKey(event) {
    return event.key === 'Alt' || event.code === 'F10' || event.altKey;
  }

  // Controls that take keys themselves while they have the focus.
  function InControl(event) {
    const target = event.target;
    return target instanceof HTMLElement && target !== canvas && target !== document.body &&
           ['INPUT', 'SELECT', 'TEXTAREA', 'BUTTON'].includes(target.tagName);
  }

  function KeyDown(event) {
    StartAudio();
    if (InControl(event) || IsSystemKey(event)) return;
    const pageKey = kPageKeys[event.code];
    if (pageKey) {
      event.preventDefault();
      if (!event.repeat) pageKey();
      return;
    }
    if (api.keyKnown(event.code)) {
      // Space, Backspace, the arrows, Tab: the machine's, not the page's.
      event.preventDefault();
      pendingReleases.delete(event.code);
      if (!event.repeat) pressedAt.set(event.code, buffersRun);
      api.key(event.code, 1);
      shownStatus = -1;
    }
  }

  function ReleasePendingKeys() {
    for (const code of pendingReleases) {
      if (buffersRun - (pressedAt.get(code) ?? 0) < kShortestPress) continue;
      pendingReleases.delete(code);
      api.key(code, 0);
    }
  }

  function KeyUp(event) {
    if (InControl(event) || IsSystemKey(event)) return;
    if (kPageKeys[event.code]) {
      event.preventDefault();
      return;
    }
    if (api.keyKnown(event.code)) {
      event.preventDefault();
      pendingReleases.add(event.code);
      ReleasePendingKeys();
    }
  }

  // --- Controls -------------------------------------------------------------------------

  function ApplyControls() {
    $('volume').value = api.volume();
    $('language').value = api.language();
    $('tape-protected').checked = api.tapeWritable() !== 1;
    $('disks-protected').checked = api.disksWritable() !== 1;
    $('machine').value = api.machine();
    $('show-keyboard').textContent = Label(api.baseModel() === 0 ? kRowMc10Keyboard : kRowAliceKeyboard);
  }

  function Wire() {
    const click = (id, action) => $(id).addEventListener('click', () => {
      StartAudio();
      action();
      canvas.focus();
    });
    click('reset', () => api.reset());
    click('hard-reset', () => { api.hardReset(); shownFrame = -1; });
    click('pause', () => { api.setPaused(!api.paused()); shownStatus = -1; });
    click('open', () => $('file').click());
    click('new-tape', NewTape);
    click('unload-tape', () => { api.unloadTape(); Save(); });
    click('save-tape', () => DownloadMedium(api.tapePath()));
    click('save-disk0', () => DownloadMedium(api.diskPath(0)));
    click('save-disk1', () => DownloadMedium(api.diskPath(1)));
    click('save-snapshot', () => SaveThrough(api.saveSnapshot, '/tmp/korvane.mrx', 'korvane.mrx',
                                             'application/octet-stream', kRowSnapshotSaved, kRowSnapshotError));
    click('save-screenshot', () => canvas.toBlob((blob) => { if (blob) Download('korvane.png', blob, 'image/png'); }));
    click('show-keyboard', () => Toggle('keyboard', 'show-keyboard'));
    click('show-help', () => Toggle('help', 'show-help'));
    click('monitor-help', () => api.type('H\r'));
    $('file').addEventListener('change', () => {
      const files = Array.from($('file').files);
      $('file').value = '';
      OpenFiles(files);
    });
    $('machine').addEventListener('change', () => {
      api.setMachine(Number($('machine').value));
      AfterRestore();
      DrawKeyboard();
      Save();
      canvas.focus();
    });
    $('volume').addEventListener('input', () => { api.setVolume(Number($('volume').value)); Save(); });
    $('volume').addEventListener('change', () => canvas.focus());
    $('language').addEventListener('change', () => {
      api.setLanguage(Number($('language').value));
      ApplyLanguage();
      DrawKeyboard();
      Save();
      canvas.focus();
    });
    $('tape-protected').addEventListener('change', () => {
      api.setTapeWritable($('tape-protected').checked ? 0 : 1);
      shownStatus = -1;
      Save();
      canvas.focus();
    });
    $('disks-protected').addEventListener('change', () => {
      api.setDisksWritable($('disks-protected').checked ? 0 : 1);
      shownStatus = -1;
      Save();
      canvas.focus();
    });
    document.addEventListener('keydown', KeyDown);
    document.addEventListener('keyup', KeyUp);
    document.addEventListener('pointerdown', StartAudio);
    // A key released while another window has the focus never comes back.
    window.addEventListener('blur', () => {
      pendingReleases.clear();
      api.releaseKeys();
    });
    document.addEventListener('dragover', (event) => event.preventDefault());
    document.addEventListener('drop', (event) => {
      event.preventDefault();
      StartAudio();
      OpenFiles(Array.from(event.dataTransfer.files));
    });
    document.addEventListener('visibilitychange', () => { if (document.hidden) Save(); });
    window.addEventListener('pagehide', Save);
    setInterval(Save, kSaveEveryMs);
  }

  function Toggle(section, button) {
    const shown = $(section).hidden;
    $(section).hidden = !shown;
    $(button).setAttribute('aria-pressed', shown ? 'true' : 'false');
  }

  // --- Keyboard picture ------------------------------------------------------------------

  function DrawKeyboard() {
    const section = $('keyboard');
    section.textContent = '';
    const keys = api.keyboardLayout().split('\n').filter(Boolean);
    const board = document.createElement('div');
    board.className = 'board';
    board.classList.toggle('mc10', api.baseModel() === 0);
    for (const line of keys) {
      const [row, x, width, legend, pc, tinted] = line.split('\t');
      const key = document.createElement('div');
      key.className = tinted === '1' ? 'key tinted' : 'key';
      key.style.gridRow = Number(row) + 1;
      key.style.gridColumn = (Number(x) + 1) + ' / span ' + Number(width);
      const top = document.createElement('span');
      top.textContent = legend;
      const bottom = document.createElement('small');
      // "KeyA" reads "A", "Digit1" "1", "NumpadEnter" "KpEnter".
      bottom.textContent = pc.replace(/^(Key|Digit)/, '').replace(/^Numpad/, 'Kp').replace(/^Arrow/, '');
      bottom.title = pc;
      key.append(top, bottom);
      board.append(key);
    }
    const caption = document.createElement('h2');
    caption.textContent = api.text(api.baseModel() === 0 ? 13 : 9).trim();
    section.append(caption, board);
  }

  // --- Start --------------------------------------------------------------------------------

  // ?machine=alice90 (a label in lower case, '+' as '-', or the number) and
  // ?tape=game.k7, a file served beside the page.
  function MachineFromUrl(value) {
    if (value === null) return -1;
    const wanted = value.toLowerCase();
    for (let type = 0; type < api.machineCount(); ++type) {
      if (!api.machineOffered(type)) continue;
      if (String(type) === wanted || api.machineLabel(type).toLowerCase().replace(/\+/g, '-') === wanted) return type;
    }
    return -1;
  }

  async function OpenServedFile(name) {
    // Only a file beside the page: no folder, no other site.
    if (!/^[A-Za-z0-9][A-Za-z0-9._ -]*$/.test(name) || name.includes('..')) {
      api.open('/tmp/' + SafeName(name), 0);
      return;
    }
    try {
      const response = await fetch(encodeURIComponent(name));
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      await OpenFile(name, await response.blob());
    } catch (e) {
      ShowMessage(api.text(kRowWarningCaption), name + '\n' + e.message);
    }
  }

  function Bind() {
    const c = (name, result, args) => M.cwrap(name, result, args);
    api = {
      start: c('kv_start', 'number', []),
      frame: c('kv_frame', 'number', []),
      frameWidth: c('kv_frame_width', 'number', []),
      frameHeight: c('kv_frame_height', 'number', []),
      framesPresented: c('kv_frames_presented', 'number', []),
      frameSerial: c('kv_frame_serial', 'number', []),
      frameNumber: c('kv_frame_number', 'number', []),
      frameTaken: c('kv_frame_taken', null, []),
      statusChanges: c('kv_status_changes', 'number', []),
      fill: c('kv_fill', 'number', ['number']),
      sound: c('kv_sound', 'number', []),
      runCycles: c('kv_run_cycles', 'number', ['number']),
      runFrames: c('kv_run_frames', 'number', ['number']),
      key: c('kv_key', null, ['string', 'number']),
      keyKnown: c('kv_key_known', 'number', ['string']),
      releaseKeys: c('kv_release_keys', null, []),
      type: c('kv_type', null, ['string']),
      reset: c('kv_reset', null, []),
      hardReset: c('kv_hard_reset', null, []),
      paused: c('kv_paused', 'number', []),
      setPaused: c('kv_set_paused', null, ['number']),
      machine: c('kv_machine', 'number', []),
      machineCount: c('kv_machine_count', 'number', []),
      machineOffered: c('kv_machine_offered', 'number', ['number']),
      machineLabel: c('kv_machine_label', 'string', ['number']),
      setMachine: c('kv_set_machine', null, ['number']),
      baseModel: c('kv_base_model', 'number', []),
      hasDisks: c('kv_has_disks', 'number', []),
      language: c('kv_language', 'number', []),
      setLanguage: c('kv_set_language', null, ['number']),
      text: c('kv_text', 'string', ['number']),
      volume: c('kv_volume', 'number', []),
      setVolume: c('kv_set_volume', null, ['number']),
      tapeWritable: c('kv_tape_writable', 'number', []),
      setTapeWritable: c('kv_set_tape_writable', null, ['number']),
      disksWritable: c('kv_disks_writable', 'number', []),
      setDisksWritable: c('kv_set_disks_writable', null, ['number']),
      status: c('kv_status', 'string', []),
      nextWarning: c('kv_next_warning', 'string', []),
      open: c('kv_open', 'number', ['string', 'number']),
      unloadTape: c('kv_unload_tape', null, []),
      tapePath: c('kv_tape_path', 'string', []),
      diskPath: c('kv_disk_path', 'string', ['number']),
      flush: c('kv_flush', null, []),
      saveSnapshot: c('kv_save_snapshot', 'number', ['string']),
      saveScreenshot: c('kv_save_screenshot', 'number', ['string']),
      quickSnapshot: c('kv_quick_snapshot', 'string', []),
      quickRestore: c('kv_quick_restore', 'number', []),
      keyboardLayout: c('kv_keyboard_layout', 'string', []),
      screenText: c('kv_screen_text', 'string', []),
    };
  }

  async function Start() {
    M = await KorvaneModule();
    Bind();
    M.FS.mkdir(kStore);
    M.FS.mount(M.FS.filesystems.IDBFS, {}, kStore);
    // Storage the browser refuses (a private window) leaves an empty folder.
    await new Promise((resolve) => M.FS.syncfs(true, () => resolve()));
    api.start();
    const params = new URLSearchParams(location.search);
    const type = MachineFromUrl(params.get('machine'));
    if (type >= 0 && type !== api.machine()) api.setMachine(type);
    ApplyLanguage();
    ApplyControls();
    DrawKeyboard();
    Wire();
    canvas.focus();
    requestAnimationFrame(Tick);
    const served = params.get('tape');
    if (served) await OpenServedFile(served);
    window.korvane.ready = true;
  }

  // For the browser test and the benchmark.
  window.korvane = {
    ready: false,
    opened: 0,  // files handed to the module so far
    api: () => api,
    module: () => M,
    // Stops and restarts the page's own pace, so a caller can run exact
    // numbers of frames.
    stop: () => { running = false; },
    go: () => { if (!running) { running = true; producedUntil = 0; requestAnimationFrame(Tick); } },
    draw: () => { shownFrame = -1; Draw(); },
    firstFrameAt: () => firstFrameAt,
    soundPeak: () => {
      if (!analyser) return -1;
      const samples = new Float32Array(analyser.fftSize);
      analyser.getFloatTimeDomainData(samples);
      return samples.reduce((peak, value) => Math.max(peak, Math.abs(value)), 0);
    },
    audioState: () => (audio ? audio.state : 'none'),
    openFile: OpenFile,
    save: () => Save(),
  };

  Start().catch((e) => ShowMessage('Korvane', String(e)));
})();
