// The page's side of the program, run before it starts (linked in as its pre-js). The save
// store's folder /data lives in IndexedDB: it is loaded before main() runs and written back after
// every frame that committed to the store (one write at a time; a commit during a write is
// followed by another). A write the browser refuses (private mode, a full quota) shows the
// page's storage notice and play goes on, as on a full disk.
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

  let syncing = false;
  let again = false;
  Module.upmergeSyncStore = () => {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, (error) => {
      syncing = false;
      if (error) Module.upmergeStorageTrouble(error);
      else Module.upmergeStored = (Module.upmergeStored || 0) + 1;
      if (again) {
        again = false;
        Module.upmergeSyncStore();
      }
    });
  };
  Module.upmergeStoreIdle = () => !syncing && !again;

  Module.upmergeStorageTrouble = Module.upmergeStorageTrouble || ((error) => console.warn(error));
  Module.upmergeStarted = Module.upmergeStarted || (() => {});
  Module.upmergeViewport = Module.upmergeViewport ||
      (() => ({width: window.innerWidth, height: window.innerHeight}));
}
