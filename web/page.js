// The page's side of the program, run before it starts (linked in as its pre-js): the frame loop,
// and the save store's folder /data in IndexedDB, loaded before main() runs and written back after
// every frame that committed to the store (one write at a time; a commit during a write is
// followed by another; no frame runs until it is written). A write the browser refuses (private
// mode, a full quota) shows the page's storage notice and play goes on, as on a full disk.
if (typeof ENVIRONMENT_IS_PTHREAD === 'undefined' || !ENVIRONMENT_IS_PTHREAD) {
  // A write completes only once it is on the disk: Chromium's default (relaxed) reports it done
  // while it may still sit in the browser's memory, and a browser that dies then loses it.
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function(stores, mode, options) {
    if (mode === 'readwrite') options = Object.assign({durability: 'strict'}, options);
    return transaction.call(this, stores, mode, options);
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('upmerge-store');
    FS.syncfs(true, (error) => {
      if (error) Module.upmergeStorageTrouble(error);
      removeRunDependency('upmerge-store');
    });
  });

  // The frame loop: the program says after each pass how long it may wait (web/WebMain.cpp). A
  // pass that moves anything asks for the next animation frame; a still screen for a timer, or
  // for nothing until the player's input or the end of a store write wakes it.
  let passFrame = 0;
  let passTimer = 0;
  let quit = false;
  function runPass() {
    passFrame = 0;
    passTimer = 0;
    // The store is being written: the move the program just made is shown once it is stored.
    if (syncing || quit) return;
    const wait = Module._upmerge_frame();
    if (wait < 0) quit = true;
    else if (!syncing) schedulePass(wait);
  }
  function schedulePass(wait) {
    if (quit || passFrame) return;
    if (wait > 0) {
      if (!passTimer) passTimer = setTimeout(runPass, wait);
      return;
    }
    if (passTimer) clearTimeout(passTimer);
    passTimer = 0;
    passFrame = requestAnimationFrame(runPass);
  }
  const wake = () => schedulePass(0);
  Module.upmergeRunPasses = () => {
    for (const type of ['pointerdown', 'pointermove', 'pointerup', 'pointercancel', 'touchstart',
      'touchmove', 'touchend', 'touchcancel', 'mousedown', 'mousemove', 'mouseup', 'wheel',
      'keydown', 'keyup', 'resize', 'focus', 'blur', 'visibilitychange', 'gamepadconnected',
      'gamepaddisconnected']) {
      window.addEventListener(type, wake, {capture: true, passive: true});
    }
    wake();
  };

  // A write to IndexedDB at a time; a commit during one is followed by another. No pass runs
  // while one is under way; a write that hangs lets play go on after a while, with the notice.
  const syncPatienceMs = 3000;
  let syncing = false;
  let again = false;
  let patience = 0;
  function syncEnded(error) {
    clearTimeout(patience);
    syncing = false;
    if (error) Module.upmergeStorageTrouble(error);
    else Module.upmergeStored = (Module.upmergeStored || 0) + 1;
    if (again) {
      again = false;
      Module.upmergeSyncStore();
    } else {
      wake();
    }
  }
  Module.upmergeSyncStore = () => {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    let ended = false;
    const end = (error) => {
      if (ended) return;
      ended = true;
      syncEnded(error);
    };
    patience = setTimeout(() => end(new Error('IndexedDB did not answer')), syncPatienceMs);
    // Test builds can slow the write down (window.upmerge.slowStore) to show what waits for it.
    const delay = Module.upmergeStoreDelayMs || 0;
    const write = () => FS.syncfs(false, end);
    if (delay > 0) setTimeout(write, delay);
    else write();
  };
  Module.upmergeStoreIdle = () => !syncing && !again;

  // The game's clipboard is the browser's: the game-over share copies the score (id: the share
  // waiting for the answer, 0 for none). A refusal (no permission, the page not in front) is
  // logged and answered as not shared.
  Module.upmergeCopy = (text, id) => {
    const answer = (done) => {
      if (!id) return;
      Module._upmerge_share_done(id, done ? 1 : 0);
      wake();
    };
    if (!navigator.clipboard) {
      answer(false);
      return;
    }
    navigator.clipboard.writeText(text).then(() => answer(true), (error) => {
      console.warn('the clipboard refused the text', error);
      answer(false);
    });
  };
  // A file for the player to keep (a finished game's replay), as a download.
  Module.upmergeDownload = (name, text) => {
    const url = URL.createObjectURL(new Blob([text], {type: 'application/json'}));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  };

  Module.upmergeStorageTrouble = Module.upmergeStorageTrouble || ((error) => console.warn(error));
  Module.upmergeStarted = Module.upmergeStarted || (() => {});
  Module.upmergeViewport = Module.upmergeViewport ||
      (() => ({width: window.innerWidth, height: window.innerHeight}));
  Module.upmergeSafeArea = Module.upmergeSafeArea || (() => ({top: 0, right: 0, bottom: 0, left: 0}));
  Module.upmergeFillsScreen = Module.upmergeFillsScreen || (() => false);
}
