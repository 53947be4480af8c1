// The game's data folder in the browser (linked into game.js before the game's own code).
//
// /data is an in-memory file system mirrored to the browser's IndexedDB. It is read back
// before main runs, so the first scene already sees the save file, the volume and the profile
// store; it is written back after every save (the game calls Module.shapesFlushStorage after
// each atomic write) and when the page is hidden. A storage that fails (private browsing,
// quota, no IndexedDB) is reported once and the game plays on with the in-memory copy.
Module.shapesStorage = { loaded: false, flushes: 0, failures: 0, error: null };

Module.shapesStorageFailed = function (what, err) {
  var s = Module.shapesStorage;
  s.failures++;
  if (s.error) return;
  s.error = 'cannot ' + what + ' the saved game in this browser: ' + (err && err.message ? err.message : String(err));
  console.error('storage: ' + s.error + ' (playing on without saving)');
  if (Module.onStorageFailure) Module.onStorageFailure(s.error);
};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  try {
    FS.mount(IDBFS, {}, '/data');
  } catch (e) {
    Module.shapesStorageFailed('open', e);
    return;
  }
  addRunDependency('data-folder');
  FS.syncfs(true, function (err) {
    if (err) Module.shapesStorageFailed('read', err);
    Module.shapesStorage.loaded = !err;
    removeRunDependency('data-folder');
  });
});

(function () {
  var flushing = false, again = false;
  // One flush at a time; a request during a flush runs once more after it.
  Module.shapesFlushStorage = function () {
    if (flushing) { again = true; return; }
    flushing = true;
    FS.syncfs(false, function (err) {
      flushing = false;
      if (err) Module.shapesStorageFailed('write', err);
      else Module.shapesStorage.flushes++;
      if (again) { again = false; Module.shapesFlushStorage(); }
    });
  };
})();

// Every file in the data folder with its size, for the page's tests: { "/data/x": 395, ... }.
Module.shapesListData = function () {
  var out = {};
  (function walk(dir) {
    FS.readdir(dir).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = dir + '/' + name, st = FS.stat(path);
      if (FS.isDir(st.mode)) walk(path);
      else out[path] = st.size;
    });
  })('/data');
  return out;
};
