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
  const kFollowScreenEveryMs = 1000;
  // The extensions the library opens, asked of the module once it is there.
  let kOpenable = [];
  const kQuickSnapshot = /^korvane\d\d\.mrx$/;
  // The machine keys the picture latches for one key, as a finger cannot
  // hold them while it presses another.
  const kShiftCode = 55;
  const kControlCode = 48;
  // The rows of the library's message table the page shows, by name: the
  // module tells their numbers once it is there (Bind).
  const R = {};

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
  let blanking = false;
  let firstFrameAt = null;
  let buffersRun = 0;
  let servedTape = '';     // the tape served beside the page, for Share
  let typedSinceSave = false;  // keys typed at the prompt since the last save or reset
  let ranProgram = false;      // keys then go to a program, not into one
  let started = false;
  const pressedAt = new Map();  // key code -> buffersRun when it went down
  const pendingReleases = new Map();  // key code -> its character

  // --- Text -------------------------------------------------------------------

  // A menu text without its accelerator and shortcut column: "Reset program".
  function Label(row, number) {
    let text = api.text(row).replace(/&/g, '').split(/\s{2,}/)[0].replace(/\.\.\.$/, '').trim();
    if (number !== undefined) text = text.replace('%i', number);
    return text;
  }

  // A row with its %s filled in, in order.
  function Text(row, ...values) {
    let text = api.text(row);
    for (const value of values) text = text.replace('%s', value);
    return text.trim();
  }

  function ApplyLanguage() {
    document.documentElement.lang = api.language() === 1 ? 'en' : 'fr';
    for (const element of document.querySelectorAll('[data-row]')) {
      const number = element.dataset.number;
      const label = Label(Number(element.dataset.row), number === '' ? '' : number);
      const download = element.dataset.download !== undefined;
      element.textContent = (download ? '\u2193 ' : '') + label.replace(/\s+$/, '');
      // Read as "Download Tape", not as an arrow.
      if (download) element.setAttribute('aria-label', Text(R.download) + ' ' + label);
    }
    canvas.setAttribute('aria-label', Text(R.screenName));
    $('show-keyboard').textContent = Label(api.baseModel() === 0 ? R.mc10Keyboard : R.aliceKeyboard);
    // The page's own keys, each with the command it gives.
    const keys = [['Esc', 57], ['Scroll Lock', 58], ['Pause', 56], ['F8', 55]];
    if (api.browserKeys()) keys.push(['F11', 54], ['F12', 53]);
    $('help-keys').textContent = keys.map(([key, row]) => key + ' : ' + Label(row)).join(' \u2014 ');
    $('help-text').textContent = api.help();
    $('help').setAttribute('aria-label', Label(R.helpCaption));
    FillMachines();
    ShowStorage();
    ShowOwnership();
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

  function ShowMessage(caption, text, where = 'messages') {
    const box = document.createElement('div');
    box.className = 'message';
    box.setAttribute('role', 'alert');
    const title = document.createElement('strong');
    title.textContent = caption.trim();
    const body = document.createElement('pre');
    body.textContent = text;
    const ok = document.createElement('button');
    ok.textContent = started ? Label(R.ok) : 'OK';
    ok.addEventListener('click', () => { box.remove(); canvas.focus(); });
    box.append(title, body, ok);
    const messages = $(where);
    messages.append(box);
    // The oldest go when many pile up.
    while (messages.children.length > 8) messages.firstChild.remove();
    return box;
  }

  function Warn(text) { return ShowMessage(api.text(R.warningCaption), text); }

  function ShowWarnings() {
    for (let text = api.nextWarning(); text; text = api.nextWarning()) Warn(text);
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
    const disks = api.hasDisks() === 1;
    for (const drive of [0, 1]) {
      $('save-disk' + drive).disabled = $('eject-disk' + drive).disabled = !api.diskPath(drive);
      $('save-disk' + drive).hidden = !disks;
    }
    $('drives').hidden = !disks;
    $('save-tape').disabled = $('unload-tape').disabled = !api.tapePath();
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

  let wasStarting = false;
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
    const starting = api.starting() === 1;
    if (starting !== wasStarting) {
      wasStarting = starting;
      $('run').setAttribute('aria-busy', starting ? 'true' : 'false');
    }
    Draw();
    ShowStatus();
    ShowWarnings();
    requestAnimationFrame(Tick);
  }

  // --- Storage ------------------------------------------------------------------------

  // The files of /korvane/ are kept in the browser's IndexedDB one record
  // per file. One tab at a time owns them (a Web Lock); it writes only the
  // files whose size or time changed since it last read or wrote them, and
  // deletes only those it deleted itself, so two tabs never undo each
  // other's files. A tab that does not own them runs in memory and says so.
  const kDatabase = 'korvane-files';
  const kTable = 'files';
  const kOwnerLock = 'korvane-files-owner';
  const store = {
    db: null,
    owner: false,
    failed: '',        // the browser's reason once storage failed, said once
    known: new Map(),  // name -> "mtime:size" as last read or written
    syncing: null,
    again: false,
  };

  function Request(request) {
    return new Promise((resolve, reject) => {
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }

  function Done(transaction) {
    return new Promise((resolve, reject) => {
      transaction.oncomplete = () => resolve();
      transaction.onerror = () => reject(transaction.error);
      transaction.onabort = () => reject(transaction.error || new Error('aborted'));
    });
  }

  function StorageFailed(error) {
    if (store.failed) return;
    store.failed = (error && (error.name || error.message)) || String(error);
    store.owner = false;
    ShowOwnership();
  }

  function OpenDatabase() {
    return new Promise((resolve, reject) => {
      let request;
      try {
        request = indexedDB.open(kDatabase, 1);
      } catch (e) {
        reject(e);
        return;
      }
      let created = false;
      request.onupgradeneeded = () => {
        request.result.createObjectStore(kTable);
        created = true;
      };
      request.onsuccess = () => resolve({ db: request.result, created });
      request.onerror = () => reject(request.error);
      // Another tab holds an older version open and will not let go.
      request.onblocked = () => reject(new DOMException('blocked', 'BlockedError'));
    });
  }

  // What tells a file changed: its bytes for a small one (korvane.ini is
  // written again at every flush), its time and size for the others.
  const kHashedSize = 64 << 10;
  function Signature(stat, path) {
    if (stat.size > kHashedSize) return stat.mtime.getTime() + ':' + stat.size;
    let hash = 0x811c9dc5;
    for (const byte of M.FS.readFile(path)) hash = Math.imul(hash ^ byte, 0x01000193);
    return 'h' + (hash >>> 0).toString(16) + ':' + stat.size;
  }

  function MakeFolders(path) {
    let folder = '';
    for (const part of path.split('/').slice(0, -1)) {
      if (!part) continue;
      folder += '/' + part;
      try { M.FS.mkdir(folder); } catch (e) { /* there already */ }
    }
  }

  // Every file of /korvane/, by its name under it.
  function LocalFiles(folder = kStore, into = new Map()) {
    for (const name of M.FS.readdir(folder)) {
      if (name === '.' || name === '..') continue;
      const path = folder + '/' + name;
      const stat = M.FS.stat(path);
      if (M.FS.isDir(stat.mode)) LocalFiles(path, into);
      else into.set(path.slice(kStore.length + 1), stat);
    }
    return into;
  }

  // Read while the module compiles: the stored files, or the failure.
  async function ReadStore() {
    try {
      const { db, created } = await OpenDatabase();
      store.db = db;
      // A store made just now may have an earlier page's files to take in:
      // not in this store yet, the next save writes them.
      if (created) return { earlier: true, files: await EarlierStore() };
      const table = db.transaction(kTable, 'readonly').objectStore(kTable);
      return { earlier: false, files: await Promise.all([Request(table.getAllKeys()), Request(table.getAll())]) };
    } catch (e) {
      return { error: e };
    }
  }

  function LoadStore(read) {
    M.FS.mkdir(kStore);
    if (read.error) {
      StorageFailed(read.error);
      return;
    }
    const { earlier } = read;
    const [names, records] = read.files;
    try {
      names.forEach((name, i) => {
        const path = kStore + '/' + name;
        MakeFolders(path);
        M.FS.writeFile(path, records[i].data);
        M.FS.utime(path, records[i].mtime, records[i].mtime);
        if (!earlier) store.known.set(name, Signature(M.FS.stat(path), path));
      });
    } catch (e) {
      StorageFailed(e);
    }
  }

  // The files an earlier page kept, all in one record set of emscripten's
  // IDBFS ("/korvane", FILE_DATA, by full path): read once, written anew
  // one per file at the next save.
  async function EarlierStore() {
    const none = [[], []];
    if (!indexedDB.databases || !(await indexedDB.databases()).some((db) => db.name === kStore)) return none;
    const db = await new Promise((resolve, reject) => {
      const request = indexedDB.open(kStore);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    try {
      if (!db.objectStoreNames.contains('FILE_DATA')) return none;
      const table = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA');
      const [paths, entries] = await Promise.all([Request(table.getAllKeys()), Request(table.getAll())]);
      const names = [];
      const records = [];
      paths.forEach((path, i) => {
        if (!String(path).startsWith(kStore + '/') || !entries[i].contents) return;
        names.push(path.slice(kStore.length + 1));
        records.push({ data: entries[i].contents, mtime: new Date(entries[i].timestamp).getTime() });
      });
      return [names, records];
    } finally {
      db.close();
    }
  }

  // A file the page put in /korvane/ that storage need not have: the user's
  // own file, stored only once the machine changes it.
  function NotStored(path) {
    // A stored file of that name stays as it was stored.
    store.known.set(path.slice(kStore.length + 1), Signature(M.FS.stat(path), path) + ':unstored');
  }

  // Writes the machine's changes into /korvane/ and the changed files into
  // the browser's storage. The promise settles once the storage has them.
  function Save() {
    api.flush();
    if (store.syncing) {
      store.again = true;
      return store.syncing;
    }
    store.syncing = Sync().finally(() => {
      store.syncing = null;
      if (!store.again) return undefined;
      store.again = false;
      return Save();
    });
    return store.syncing;
  }

  function PendingChanges() {
    const local = LocalFiles();
    for (const [name, stat] of local) {
      const known = store.known.get(name);
      const signature = Signature(stat, kStore + '/' + name);
      if (known !== signature && known !== signature + ':unstored') return true;
    }
    for (const [name, known] of store.known) if (!local.has(name) && !known.endsWith(':unstored')) return true;
    return false;
  }

  async function Sync() {
    if (!store.owner || !store.db || store.failed) return;
    const local = LocalFiles();
    const written = [];
    const removed = [];
    try {
      const transaction = store.db.transaction(kTable, 'readwrite');
      const table = transaction.objectStore(kTable);
      for (const [name, stat] of local) {
        const signature = Signature(stat, kStore + '/' + name);
        const known = store.known.get(name);
        if (known === signature || known === signature + ':unstored') continue;
        table.put({ data: M.FS.readFile(kStore + '/' + name), mtime: stat.mtime.getTime() }, name);
        written.push([name, signature]);
      }
      for (const [name, known] of store.known) {
        if (local.has(name)) continue;
        if (!known.endsWith(':unstored')) table.delete(name);
        removed.push(name);
      }
      await Done(transaction);
    } catch (e) {
      StorageFailed(e);
      return;
    }
    for (const [name, signature] of written) store.known.set(name, signature);
    for (const name of removed) store.known.delete(name);
    if (written.some(([name]) => /\.(k7|fd|mrx)$/i.test(name))) typedSinceSave = false;
    if (written.length || removed.length) ShowStorage();
  }

  // The lock is held for the page's life, or until another tab takes it.
  function Own(steal) {
    if (!navigator.locks) {
      store.owner = true;  // a browser without locks: one tab is all it can tell
      return Promise.resolve(true);
    }
    return new Promise((resolve) => {
      navigator.locks.request(kOwnerLock, steal ? { steal: true } : { ifAvailable: true }, (lock) => {
        if (!lock) {
          resolve(false);
          return undefined;
        }
        store.owner = !store.failed;
        resolve(true);
        return new Promise(() => {});
      }).catch(() => {
        // Another tab took the files over.
        store.owner = false;
        ShowOwnership();
      });
    });
  }

  // One notice at a time, in the page's language; once the user closed it,
  // the same one does not come back.
  let ownershipNotice = null;
  let noticeClosed = '';
  function ShowOwnership() {
    if (!started) return;
    if (ownershipNotice) ownershipNotice.remove();
    ownershipNotice = null;
    const state = store.failed ? 'storage-failed' : store.owner ? '' : 'read-only';
    if (!state || state === noticeClosed) return;
    const text = store.failed ? Text(R.storageFailed, store.failed) : Text(R.readOnlyTab);
    const notice = ShowMessage(api.text(R.warningCaption), text, 'notices');
    notice.id = state;
    notice.querySelector('button').addEventListener('click', () => {
      noticeClosed = state;
      ownershipNotice = null;
    });
    ownershipNotice = notice;
    if (store.failed) return;
    const take = document.createElement('button');
    take.id = 'take-over';
    take.textContent = Text(R.takeOver);
    take.addEventListener('click', async () => {
      await Own(true);
      ShowOwnership();
      Save();
    });
    notice.querySelector('button').before(take);
  }

  function FormatSize(bytes) {
    return Text(R.bytes, bytes.toLocaleString(api.language() === 1 ? 'en' : 'fr'));
  }

  function ShowStorage() {
    const section = $('storage');
    if (!started || section.hidden) return;
    section.textContent = '';
    const caption = document.createElement('h2');
    caption.textContent = Text(R.storedFiles);
    section.append(caption);
    const names = Array.from(store.known).filter(([, known]) => !known.endsWith(':unstored')).map(([name]) => name)
                       .filter((name) => FileExists(kStore + '/' + name)).sort();
    if (!names.length) {
      const none = document.createElement('p');
      none.textContent = Text(R.noStoredFiles);
      section.append(none);
      return;
    }
    const table = document.createElement('table');
    for (const name of names) {
      const row = table.insertRow();
      row.dataset.name = name;
      row.insertCell().textContent = name;
      const size = row.insertCell();
      size.className = 'size';
      size.textContent = FormatSize(M.FS.stat(kStore + '/' + name).size);
      const actions = row.insertCell();
      const download = document.createElement('button');
      download.textContent = Text(R.download);
      download.setAttribute('aria-label', Text(R.download) + ' ' + name);
      download.addEventListener('click', () => Download(name.split('/').pop(), M.FS.readFile(kStore + '/' + name)));
      const remove = document.createElement('button');
      remove.className = 'delete';
      remove.textContent = Text(R.delete);
      remove.setAttribute('aria-label', Text(R.delete) + ' ' + name);
      remove.addEventListener('click', () => DeleteStored(name));
      actions.append(download, ' ', remove);
    }
    section.append(table);
  }

  async function DeleteStored(name) {
    const path = kStore + '/' + name;
    // A medium in use goes out of its unit first, or its write-back would
    // bring the file back.
    if (api.tapePath() === path) api.unloadTape();
    for (const drive of [0, 1]) if (api.diskPath(drive) === path) api.unloadDisk(drive);
    try { M.FS.unlink(path); } catch (e) { /* gone already */ }
    shownStatus = -1;
    await Save();
    ShowStorage();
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


  function FileExists(path) {
    try {
      M.FS.stat(path);
      return true;
    } catch (e) {
      return false;
    }
  }

  // A file given to the page, read (up to the library's limit) for
  // OpenFiles: its path in the module's files and its bytes (none for a
  // kind the library will refuse by name).
  async function ReadGiven(name, blob) {
    name = SafeName(name);
    const extension = Extension(name);
    // Snapshots are read once; media stay in the program directory, where the
    // machine writes them back (and storage then keeps them).
    const folder = extension === 'mrx' || !kOpenable.includes(extension) ? '/tmp/' : kStore + '/';
    if (!kOpenable.includes(extension)) return { name, extension, path: folder + name, bytes: null };
    // A larger file is handed over cut one byte past the library's limit,
    // so the library refuses it with its own warning without the page
    // holding the whole file.
    const limit = api.largestFile(name);
    const part = blob.size > limit ? blob.slice(0, limit + 1) : blob;
    try {
      return { name, extension, path: folder + name, bytes: new Uint8Array(await part.arrayBuffer()) };
    } catch (e) {
      Warn(name + '\n' + e);
      return null;
    }
  }

  // Files given together, opened as the library opens them: the tape
  // files end to end as one tape, the disks from `drive` on, a snapshot
  // restored. Returns whether each was used.
  function OpenGiven(given, drive) {
    // The machine's own copies, if they changed, are written first, so the
    // files given now are the ones that stay.
    api.flush();
    for (const file of given) {
      if (!file.bytes) continue;
      file.before = file.path.startsWith(kStore + '/') && FileExists(file.path)
                  ? { bytes: M.FS.readFile(file.path), time: M.FS.stat(file.path).mtime.getTime() } : null;
      M.FS.writeFile(file.path, file.bytes);
    }
    const used = api.openFiles(given.map((file) => file.path).join('\n'), drive);
    given.forEach((file, i) => {
      file.ok = used[i] === '1';
      if (!file.bytes) return;
      if (file.extension === 'mrx') {
        M.FS.unlink(file.path);
        if (file.ok) typedSinceSave = false;
      } else if (!file.ok) {
        // Nothing the library refused is kept: the file it replaced comes back.
        if (file.before) {
          M.FS.writeFile(file.path, file.before.bytes);
          M.FS.utime(file.path, file.before.time, file.before.time);
        } else {
          M.FS.unlink(file.path);
        }
      } else {
        NotStored(file.path);
      }
    });
    AfterRestore();
    Save();
    return given.map((file) => file.ok);
  }

  async function OpenFile(name, blob, drive = Number($('drive').value)) {
    const file = await ReadGiven(name, blob);
    return file ? OpenGiven([file], drive)[0] : false;
  }

  async function OpenFiles(files, run = false) {
    const given = [];
    for (const file of files) {
      const read = await ReadGiven(file.name, file);
      if (read) given.push(read);
    }
    const used = given.length ? OpenGiven(given, Number($('drive').value)) : [];
    window.korvane.opened += files.length;
    const tapeOpened = given.some((file, i) => used[i] && !['fd', 'mrx'].includes(file.extension));
    if (run && tapeOpened) Run();
    canvas.focus();
  }

  function Download(name, bytes, type = 'application/octet-stream') {
    const url = URL.createObjectURL(bytes instanceof Blob ? bytes : new Blob([bytes], { type }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
    window.korvane.downloads.push(name);
  }

  function DownloadMedium(path) {
    if (!path) return;
    api.flush();
    // A tape or disk that could not be written back keeps its bytes in
    // memory only; its warning says so.
    ShowWarnings();
    try {
      Download(path.split('/').pop(), M.FS.readFile(path));
    } catch (e) {
      Warn(path);
    }
  }

  function SaveSnapshotFile() {
    const path = '/tmp/korvane.mrx';
    if (!api.saveSnapshot(path)) {
      ShowMessage(Label(R.snapshotError), 'korvane.mrx');
      return;
    }
    Download('korvane.mrx', M.FS.readFile(path));
    M.FS.unlink(path);
    typedSinceSave = false;
  }

  // The screenshot at the frame's own size, one pixel per dot, as the
  // desktop writes it, in PNG: read back from the library's bitmap.
  function SaveScreenshot() {
    const path = '/tmp/korvane.bmp';
    if (!api.saveScreenshot(path)) {
      ShowMessage(Label(R.screenshotError), 'korvane.png');
      return;
    }
    const bytes = M.FS.readFile(path);
    M.FS.unlink(path);
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const offset = view.getUint32(10, true);
    const width = view.getInt32(18, true);
    const rows = view.getInt32(22, true);
    const height = Math.abs(rows);
    const bytesPerPixel = view.getUint16(28, true) / 8;
    const stride = Math.ceil((width * bytesPerPixel) / 4) * 4;
    const picture = document.createElement('canvas');
    picture.width = width;
    picture.height = height;
    const drawing = picture.getContext('2d');
    const image = drawing.createImageData(width, height);
    for (let y = 0; y < height; ++y) {
      const line = rows > 0 ? height - 1 - y : y;  // bottom-up unless the height is negative
      for (let x = 0; x < width; ++x) {
        const from = offset + line * stride + x * bytesPerPixel;
        const to = (y * width + x) * 4;
        image.data[to] = bytes[from + 2];
        image.data[to + 1] = bytes[from + 1];
        image.data[to + 2] = bytes[from];
        image.data[to + 3] = 255;
      }
    }
    drawing.putImageData(image, 0, 0);
    picture.toBlob((blob) => { if (blob) Download('korvane.png', blob); }, 'image/png');
    window.korvane.lastScreenshot = [width, height];
  }

  function NewTape() {
    let name = 'korvane.k7';
    for (let n = 1; FileExists(kStore + '/' + name); ++n) name = 'korvane' + String(n).padStart(2, '0') + '.k7';
    // A new tape is there to be written on.
    return OpenFile(name, new Blob([])).then((ok) => {
      if (!ok) return;
      api.setTapeWritable(1);
      ApplyControls();
      shownStatus = -1;
      Save();
    });
  }

  function QuickSnapshot() {
    const path = api.quickSnapshot();
    ShowMessage(Label(path ? R.snapshotSaved : R.snapshotError), path);
    if (path) typedSinceSave = false;
    Save();
  }

  // The last quick snapshot this page took, else the newest one kept.
  function QuickRestore() {
    let result = api.quickRestore();
    if (result === -1) {
      let newest = null;
      for (const name of M.FS.readdir(kStore)) {
        if (!kQuickSnapshot.test(name)) continue;
        const time = M.FS.stat(kStore + '/' + name).mtime.getTime();
        if (!newest || time > newest.time) newest = { name, time };
      }
      if (!newest) {
        ShowMessage(api.text(R.warningCaption), Text(R.noQuickSnapshot));
        return;
      }
      result = api.open(kStore + '/' + newest.name, 0) === 1 ? 0 : 2;
    }
    if (result === 2) ShowMessage(Label(R.snapshotError), '');
    AfterRestore();
  }

  // --- Run and share ----------------------------------------------------------------------

  // The program on the tape, started as the desktop's Run starts it; with
  // no tape, the file chooser first, then the run.
  let runAfterOpen = false;
  function Run() {
    StartAudio();
    if (!api.tapePath()) {
      runAfterOpen = true;
      $('file').click();
      return;
    }
    // On another configuration the status line says which, and why.
    const result = api.runTape();
    if (result) {
      typedSinceSave = false;
      ranProgram = true;
    }
    AfterRestore();
    canvas.focus();
  }

  function ShareLink() {
    const url = new URL(location.href);
    url.search = '';
    url.searchParams.set('machine', api.machineLabel(api.machine()));
    if (servedTape && api.tapePath().endsWith('/' + servedTape)) {
      url.searchParams.set('tape', servedTape);
      url.searchParams.set('run', '');
    }
    return url.toString().replace(/run=$/, 'run').replace(/run=&/, 'run&');
  }

  async function Share() {
    const link = ShareLink();
    window.korvane.shared = link;
    try {
      await navigator.clipboard.writeText(link);
    } catch (e) {
      // No clipboard (an insecure page, a refusal): the link is shown to copy.
    }
    ShowMessage('Korvane', Text(R.linkCopied, link));
  }

  // The address names the machine running, so a reload or a bookmark comes
  // back to it.
  function FollowMachineInUrl() {
    const url = new URL(location.href);
    const label = api.machineLabel(api.machine());
    if (url.searchParams.get('machine') === label) return;
    url.searchParams.set('machine', label);
    history.replaceState(history.state, '', url.toString().replace(/run=(&|$)/, 'run$1'));
  }

  // --- Keys ---------------------------------------------------------------------------

  // Keys the page keeps for itself, as the desktop's window does. Their
  // key-downs never reach the machine and never end a pause. F11 and F12
  // are the browser's unless the user gives them to Korvane.
  const kPageKeys = {
    Pause: () => { api.setPaused(!api.paused()); shownStatus = -1; },
    Escape: () => api.reset(),
    F8: () => QuickRestore(),
    F11: () => QuickSnapshot(),
    F12: () => SaveScreenshot(),
    ScrollLock: () => BlankThenHardReset(),
  };
  const kBrowserPageKeys = new Set(['F11', 'F12']);

  function BlankThenHardReset() {
    if (blanking) return;
    blanking = true;
    context.fillStyle = '#000';
    context.fillRect(0, 0, canvas.width, canvas.height);
    setTimeout(() => {
      blanking = false;
      api.hardReset();
      ResetWork();
      shownFrame = -1;
      shownStatus = -1;
    }, 1000);
  }

  function AfterRestore() {
    FillMachines();
    ApplyControls();
    DrawKeyboard();
    FollowMachineInUrl();
    shownFrame = -1;
    shownStatus = -1;
  }

  // The browser's own keys: Alt and the menus' F10 always; Ctrl and Meta
  // shortcuts and the function keys (but F8, the page's) unless the user
  // gave them to Korvane. Tab always moves the focus.
  function IsBrowserKey(event) {
    if (event.key === 'Alt' || event.code === 'F10' || event.altKey || event.code === 'Tab') return true;
    if (api.browserKeys()) return false;
    if (event.metaKey || (event.ctrlKey && event.key !== 'Control')) return true;
    return /^F\d+$/.test(event.code) && event.code !== 'F8';
  }

  // The character the key types, as the browser gives it, or 0.
  function CharacterOf(event) {
    return [...event.key].length === 1 ? event.key.codePointAt(0) : 0;
  }

  function KeyDown(event) {
    StartAudio();
    if (IsBrowserKey(event)) return;
    const pageKey = kPageKeys[event.code];
    if (pageKey && (!kBrowserPageKeys.has(event.code) || api.browserKeys())) {
      event.preventDefault();
      if (!event.repeat) pageKey();
      return;
    }
    if (api.keyKnown(event.code)) {
      // Space, Backspace, the arrows: the machine's, not the page's; the
      // modifiers also begin the browser's shortcuts.
      if (!['Control', 'Shift', 'Meta'].includes(event.key)) event.preventDefault();
      pendingReleases.delete(event.code);
      if (!event.repeat) pressedAt.set(event.code, buffersRun);
      api.keyCharacter(event.code, CharacterOf(event), 1);
      Typed();
      shownStatus = -1;
    }
  }

  // Keys typed at the machine's prompt may be a program not saved yet;
  // keys given to a program started from its tape are a game's.
  function Typed() {
    if (!ranProgram) typedSinceSave = true;
  }

  function ResetWork() {
    typedSinceSave = false;
    ranProgram = false;
  }

  function ReleasePendingKeys() {
    for (const [code, character] of pendingReleases) {
      if (buffersRun - (pressedAt.get(code) ?? 0) < kShortestPress) continue;
      pendingReleases.delete(code);
      api.keyCharacter(code, character, 0);
    }
  }

  function KeyUp(event) {
    if (event.code === 'Tab' || event.code === 'F10') return;
    if (kPageKeys[event.code] && !IsBrowserKey(event)) {
      event.preventDefault();
      return;
    }
    if (api.keyKnown(event.code)) {
      if (!IsBrowserKey(event)) event.preventDefault();
      pendingReleases.set(event.code, CharacterOf(event));
      ReleasePendingKeys();
    }
  }

  function ReleaseAll() {
    pendingReleases.clear();
    api.releaseKeys();
    ReleaseLatched();
    for (const key of document.querySelectorAll('#keyboard .key.down')) key.classList.remove('down');
  }

  // --- Controls -------------------------------------------------------------------------

  function ApplyControls() {
    $('volume').value = api.volume();
    $('language').value = api.language();
    $('tape-protected').checked = api.tapeWritable() !== 1;
    $('disks-protected').checked = api.disksWritable() !== 1;
    $('machine').value = api.machine();
    $('type-by-character').checked = api.typeByCharacter() === 1;
    $('browser-keys').checked = api.browserKeys();
    $('show-keyboard').textContent = Label(api.baseModel() === 0 ? R.mc10Keyboard : R.aliceKeyboard);
  }

  // A control used with the mouse or a finger gives the keys back to the
  // machine; one reached with the keyboard keeps the focus, where its user is.
  let pointerAt = -Infinity;
  function BackToMachine() {
    if (performance.now() - pointerAt < 1500) canvas.focus();
  }

  function Wire() {
    document.addEventListener('pointerdown', () => { pointerAt = performance.now(); }, true);
    const click = (id, action) => $(id).addEventListener('click', () => {
      StartAudio();
      action();
      BackToMachine();
    });
    click('run', Run);
    click('share', Share);
    click('menu', () => {
      const open = !$('tools').classList.contains('open');
      $('tools').classList.toggle('open', open);
      $('menu').setAttribute('aria-expanded', open ? 'true' : 'false');
    });
    click('reset', () => api.reset());
    click('hard-reset', () => { api.hardReset(); ResetWork(); shownFrame = -1; });
    click('pause', () => { api.setPaused(!api.paused()); shownStatus = -1; });
    click('open', () => { runAfterOpen = false; $('file').click(); });
    click('new-tape', NewTape);
    click('unload-tape', () => { api.unloadTape(); shownStatus = -1; Save(); });
    click('eject-disk0', () => { api.unloadDisk(0); shownStatus = -1; Save(); });
    click('eject-disk1', () => { api.unloadDisk(1); shownStatus = -1; Save(); });
    click('save-tape', () => DownloadMedium(api.tapePath()));
    click('save-disk0', () => DownloadMedium(api.diskPath(0)));
    click('save-disk1', () => DownloadMedium(api.diskPath(1)));
    click('quick-snapshot', QuickSnapshot);
    click('quick-restore', QuickRestore);
    click('save-snapshot', SaveSnapshotFile);
    click('restore-snapshot', () => $('snapshot-file').click());
    click('save-screenshot', SaveScreenshot);
    click('show-keyboard', () => Toggle('keyboard', 'show-keyboard'));
    click('show-storage', () => { Toggle('storage', 'show-storage'); ShowStorage(); });
    click('show-help', () => Toggle('help', 'show-help'));
    click('read-screen', ReadScreen);
    $('file').addEventListener('change', () => {
      const files = Array.from($('file').files);
      $('file').value = '';
      OpenFiles(files, runAfterOpen);
      runAfterOpen = false;
    });
    $('snapshot-file').addEventListener('change', () => {
      const files = Array.from($('snapshot-file').files);
      $('snapshot-file').value = '';
      OpenFiles(files);
    });
    $('machine').addEventListener('change', () => {
      api.setMachine(Number($('machine').value));
      ResetWork();
      AfterRestore();
      ApplyLanguage();
      Save();
      BackToMachine();
    });
    $('volume').addEventListener('input', () => { api.setVolume(Number($('volume').value)); Save(); });
    $('language').addEventListener('change', () => {
      api.setLanguage(Number($('language').value));
      ApplyLanguage();
      DrawKeyboard();
      Save();
      BackToMachine();
    });
    const check = (id, action) => $(id).addEventListener('change', () => {
      action($(id).checked);
      shownStatus = -1;
      Save();
      BackToMachine();
    });
    check('tape-protected', (on) => api.setTapeWritable(on ? 0 : 1));
    check('disks-protected', (on) => api.setDisksWritable(on ? 0 : 1));
    check('type-by-character', (on) => api.setTypeByCharacter(on ? 1 : 0));
    check('browser-keys', (on) => { api.setBrowserKeys(on); ApplyLanguage(); });
    check('follow-screen', (on) => { if (on) ReadScreen(); });
    // The machine's keys only while its picture has the focus.
    canvas.addEventListener('keydown', KeyDown);
    canvas.addEventListener('keyup', KeyUp);
    // A press on the picture of the keyboard keeps what the picture holds.
    canvas.addEventListener('blur', (event) => {
      if (!(event.relatedTarget && $('keyboard').contains(event.relatedTarget))) ReleaseAll();
    });
    document.addEventListener('pointerdown', StartAudio);
    document.addEventListener('keydown', StartAudio);
    // A key released while another window has the focus never comes back.
    window.addEventListener('blur', ReleaseAll);
    document.addEventListener('dragover', (event) => event.preventDefault());
    // Dropped with Ctrl held, a tape's program runs at once.
    document.addEventListener('drop', (event) => {
      event.preventDefault();
      StartAudio();
      OpenFiles(Array.from(event.dataTransfer.files), event.ctrlKey);
    });
    document.addEventListener('visibilitychange', () => { if (document.hidden) Save(); });
    window.addEventListener('pagehide', () => Save());
    window.addEventListener('beforeunload', (event) => {
      if (!HasUnsavedWork()) return;
      event.preventDefault();
      event.returnValue = '';
    });
    setInterval(Save, kSaveEveryMs);
    setInterval(FollowScreen, kFollowScreenEveryMs);
  }

  // A program typed and not yet saved, a medium whose changes are not in
  // its file, or files this tab cannot keep.
  function HasUnsavedWork() {
    api.flush();
    if (api.unsavedMedia() || typedSinceSave) return true;
    return (!store.owner || store.failed !== '') && PendingChanges();
  }

  function Toggle(section, button) {
    const shown = $(section).hidden;
    $(section).hidden = !shown;
    $(button).setAttribute('aria-pressed', shown ? 'true' : 'false');
  }

  // --- Screen text for screen readers ---------------------------------------------------

  let spokenText = '';
  function ReadScreen() {
    spokenText = api.screenText().split('\n').map((line) => line.trimEnd()).join('\n').trim();
    $('screen-text').textContent = spokenText;
  }

  function FollowScreen() {
    if (!started || !$('follow-screen').checked) return;
    const text = api.screenText().split('\n').map((line) => line.trimEnd()).join('\n').trim();
    if (text !== spokenText) ReadScreen();
  }

  // --- Keyboard picture ------------------------------------------------------------------

  // SHIFT and CONTROL pressed on the picture stay down for the next key.
  const latched = new Set();

  function ReleaseLatched() {
    for (const code of latched) {
      api.machineKey(code, 0);
      const key = document.querySelector(`#keyboard .key[data-code="${code}"]`);
      if (key) key.setAttribute('aria-pressed', 'false');
    }
    latched.clear();
  }

  function PressPictureKey(key) {
    const code = Number(key.dataset.code);
    StartAudio();
    if (code === kShiftCode || code === kControlCode) {
      const on = !latched.has(code);
      if (on) latched.add(code);
      else latched.delete(code);
      api.machineKey(code, on ? 1 : 0);
      key.setAttribute('aria-pressed', on ? 'true' : 'false');
      return false;
    }
    api.machineKey(code, 1);
    key.classList.add('down');
    Typed();
    return true;
  }

  function ReleasePictureKey(key) {
    if (!key.classList.contains('down')) return;
    key.classList.remove('down');
    api.machineKey(Number(key.dataset.code), 0);
    ReleaseLatched();
  }

  function DrawKeyboard() {
    const section = $('keyboard');
    section.textContent = '';
    const keys = api.keyboardLayout().split('\n').filter(Boolean);
    const board = document.createElement('div');
    board.className = 'board';
    board.setAttribute('role', 'group');
    board.setAttribute('aria-label', Text(R.keyboardKeys));
    board.classList.toggle('mc10', api.baseModel() === 0);
    for (const line of keys) {
      const [row, x, width, legend, pc, tinted, code, shifted] = line.split('\t');
      const key = document.createElement('button');
      key.type = 'button';
      key.tabIndex = -1;  // reached by pointer and touch; the keyboard has the canvas
      key.className = tinted === '1' ? 'key tinted' : 'key';
      key.dataset.code = code;
      key.style.gridRow = Number(row) + 1;
      key.style.gridColumn = (Number(x) + 1) + ' / span ' + Number(width);
      if (Number(code) === kShiftCode || Number(code) === kControlCode) key.setAttribute('aria-pressed', 'false');
      if (shifted) {
        const top = document.createElement('span');
        top.className = 'shifted';
        top.textContent = shifted;
        key.append(top);
      }
      const main = document.createElement('span');
      main.className = [...legend].length > 2 ? 'legend word' : 'legend';
      main.textContent = legend;
      const bottom = document.createElement('span');
      bottom.className = 'pc';
      // "KeyA" reads "A", "Digit1" "1", "NumpadEnter" "KpEnter".
      const pcName = pc;
      bottom.textContent = pcName.replace(/^(Key|Digit)/, '').replace(/^Numpad/, 'Kp').replace(/^Arrow/, '');
      key.title = pcName;
      key.setAttribute('aria-label', (legend.trim() || 'SPACE') + (shifted ? ' ' + shifted : ''));
      key.append(main, bottom);
      board.append(key);
    }
    // Press, hold, release, with a mouse, a pen or a finger.
    board.addEventListener('pointerdown', (event) => {
      const key = event.target.closest('.key');
      if (!key) return;
      event.preventDefault();
      if (PressPictureKey(key)) key.setPointerCapture?.(event.pointerId);
    });
    const up = (event) => {
      const key = event.target.closest('.key');
      if (key) ReleasePictureKey(key);
    };
    board.addEventListener('pointerup', up);
    board.addEventListener('pointercancel', up);
    board.addEventListener('contextmenu', (event) => event.preventDefault());
    // The focus stays where it was (the picture of the screen, for the PC's keys).
    board.addEventListener('mousedown', (event) => event.preventDefault());
    const caption = document.createElement('h2');
    caption.textContent = api.text(api.baseModel() === 0 ? R.mc10KeyboardCaption : R.aliceKeyboardCaption).trim();
    section.append(caption, board);
  }

  // --- Start --------------------------------------------------------------------------------

  // ?machine=MC10+16K, as the list shows it, in any case, also with '-' for
  // '+' or by its number.
  function MachineFromUrl(value) {
    if (value === null || value === '') return -1;
    const wanted = value.trim().toLowerCase().replace(/[-\s]/g, '+');
    for (let type = 0; type < api.machineCount(); ++type) {
      if (!api.machineOffered(type)) continue;
      if (String(type) === wanted || api.machineLabel(type).toLowerCase() === wanted) return type;
    }
    return -2;
  }

  async function OpenServedFile(name) {
    // Only a file beside the page: no folder, no other site.
    if (!/^[A-Za-z0-9][A-Za-z0-9._ +-]*$/.test(name) || name.includes('..')) {
      Warn(Text(R.servedTapeMissing, name));
      return false;
    }
    let response;
    try {
      response = await fetch(encodeURIComponent(name));
    } catch (e) {
      response = null;
    }
    if (!response || !response.ok) {
      Warn(Text(R.servedTapeMissing, name));
      return false;
    }
    servedTape = name;
    return OpenFile(name, await response.blob());
  }

  function Bind() {
    const c = (name, result, args) => M.cwrap(name, result, args);
    let browserKeys = false;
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
      keyCharacter: c('kv_key_character', null, ['string', 'number', 'number']),
      machineKey: c('kv_machine_key', null, ['number', 'number']),
      keyKnown: c('kv_key_known', 'number', ['string']),
      releaseKeys: c('kv_release_keys', null, []),
      typeByCharacter: c('kv_type_by_character', 'number', []),
      setTypeByCharacter: c('kv_set_type_by_character', null, ['number']),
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
      help: c('kv_help', 'string', []),
      volume: c('kv_volume', 'number', []),
      setVolume: c('kv_set_volume', null, ['number']),
      tapeWritable: c('kv_tape_writable', 'number', []),
      setTapeWritable: c('kv_set_tape_writable', null, ['number']),
      disksWritable: c('kv_disks_writable', 'number', []),
      setDisksWritable: c('kv_set_disks_writable', null, ['number']),
      status: c('kv_status', 'string', []),
      nextWarning: c('kv_next_warning', 'string', []),
      open: c('kv_open', 'number', ['string', 'number']),
      openFiles: c('kv_open_files', 'string', ['string', 'number']),
      runTape: c('kv_run_tape', 'number', []),
      starting: c('kv_starting', 'number', []),
      unloadTape: c('kv_unload_tape', null, []),
      unloadDisk: c('kv_unload_disk', null, ['number']),
      unsavedMedia: c('kv_unsaved_media', 'number', []),
      tapePath: c('kv_tape_path', 'string', []),
      diskPath: c('kv_disk_path', 'string', ['number']),
      flush: c('kv_flush', null, []),
      saveSnapshot: c('kv_save_snapshot', 'number', ['string']),
      saveScreenshot: c('kv_save_screenshot', 'number', ['string']),
      quickSnapshot: c('kv_quick_snapshot', 'string', []),
      quickRestore: c('kv_quick_restore', 'number', []),
      keyboardLayout: c('kv_keyboard_layout', 'string', []),
      screenText: c('kv_screen_text', 'string', []),
      pageRows: c('kv_page_rows', 'string', []),
      openableExtensions: c('kv_openable_extensions', 'string', []),
      largestFile: c('kv_largest_file', 'number', ['string']),
      // The page's own choice, kept by the browser beside the files.
      browserKeys: () => browserKeys,
      setBrowserKeys: (on) => {
        browserKeys = !!on;
        try { localStorage.setItem('korvane-browser-keys', browserKeys ? '1' : '0'); } catch (e) { /* kept for this page */ }
      },
    };
    try { browserKeys = localStorage.getItem('korvane-browser-keys') === '1'; } catch (e) { /* none kept */ }
    for (const line of api.pageRows().split('\n')) {
      const [name, row] = line.split('\t');
      if (name) R[name] = Number(row);
    }
    kOpenable = api.openableExtensions().split(' ');
  }

  // The first visit speaks the browser's language.
  function FirstVisit() {
    const languages = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ''];
    api.setLanguage(String(languages[0]).toLowerCase().startsWith('fr') ? 0 : 1);
  }

  async function Start() {
    if (location.protocol === 'file:') {
      $('file-url').hidden = false;
      $('controls').hidden = canvas.hidden = $('status').hidden = true;
      return;
    }
    const stored = ReadStore();
    const owning = Own(false);
    M = await KorvaneModule();
    Bind();
    LoadStore(await stored);
    await owning;
    if (store.failed) store.owner = false;
    const known = api.start();
    started = true;
    if (!known) FirstVisit();
    const params = new URLSearchParams(location.search);
    const machineName = params.get('machine');
    const type = MachineFromUrl(machineName);
    if (type >= 0 && type !== api.machine()) api.setMachine(type);
    ApplyLanguage();
    if (type === -2) Warn(Text(R.unknownMachine, machineName));
    ApplyControls();
    DrawKeyboard();
    // On a phone the keyboard is the machine's picture of it.
    if (matchMedia('(max-width: 700px)').matches) Toggle('keyboard', 'show-keyboard');
    Wire();
    FollowMachineInUrl();
    canvas.focus();
    requestAnimationFrame(Tick);
    const served = params.get('tape');
    if (served && (await OpenServedFile(served)) && params.has('run')) Run();
    window.korvane.ready = true;
  }

  // For the browser test and the benchmark.
  window.korvane = {
    ready: false,
    opened: 0,  // files handed to the module so far
    downloads: [],  // names of the files the page offered to download
    shared: '',
    lastScreenshot: null,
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
    owner: () => store.owner,
    unsavedWork: () => HasUnsavedWork(),
    // What the browser's storage holds, by name.
    stored: async () => {
      if (!store.db) return [];
      return Request(store.db.transaction(kTable, 'readonly').objectStore(kTable).getAllKeys());
    },
  };

  Start().catch((e) => ShowMessage('Korvane', String(e)));
})();
