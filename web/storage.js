// Runs before the game's program: mounts the save folder on the browser's persistent storage
// (IndexedDB) and reads it back, and only then lets the program start.
Module.antcolonyStorage = { busy: false, again: false, writes: 0, copied: 0, ready: false };
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/save");
  FS.mount(IDBFS, {}, "/save");
  addRunDependency("antcolony-save");
  FS.syncfs(true, function (err) {
    if (err) console.error("antcolony: the save could not be read from the browser: " + err);
    Module.antcolonyStorage.ready = true;
    removeRunDependency("antcolony-save");
  });
});
