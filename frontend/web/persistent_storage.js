// Runs before the page's program: the data folder lives in the browser's IndexedDB. It is mounted
// and filled with what an earlier visit saved before main() starts (the program waits on it), and
// Module.squishFlushStorage writes it back: one flush at a time, one more when files changed while
// it ran. The page flushes when it is hidden or left, the program after every file it writes.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = '/squish';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('squish-storage');
  FS.syncfs(true, function (error) {
    if (error) console.error('squish: cannot read the saved game from the browser storage: ' + error);
    removeRunDependency('squish-storage');
  });
});

Module.squishFlushes = 0;  // flushes finished, for the page's tests
Module.squishFlushing = false;
Module.squishFlushAgain = false;
Module.squishFlushStorage = function () {
  if (Module.squishFlushing) {
    Module.squishFlushAgain = true;
    return;
  }
  Module.squishFlushing = true;
  FS.syncfs(false, function (error) {
    Module.squishFlushing = false;
    Module.squishFlushes++;
    if (error) console.error('squish: cannot write the saved game to the browser storage: ' + error);
    if (Module.squishFlushAgain) {
      Module.squishFlushAgain = false;
      Module.squishFlushStorage();
    }
  });
};

document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') Module.squishFlushStorage();
});
window.addEventListener('pagehide', function () { Module.squishFlushStorage(); });
