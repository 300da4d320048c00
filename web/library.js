// The few page functions the game's module calls (linked with --js-library).
mergeInto(LibraryManager.library, {
  // Outside links go to the hosting page's windowOpen (a new tab; the empty string opens nothing).
  gobble_window_open: function (url) {
    var text = UTF8ToString(url);
    if (typeof windowOpen === 'function') {
      windowOpen(text);
    } else {
      console.warn('gobble: the page has no windowOpen; not opening "' + text + '"');
    }
  },

  // Copies the saved-progress folder to IndexedDB. Saves that arrive while a copy runs are folded into
  // one more copy after it, so the stored state is never older than the last save.
  gobble_sync_storage: function () {
    var s = Module['gobbleSync'] || (Module['gobbleSync'] = { running: false, again: false, count: 0 });
    if (s.running) {
      s.again = true;
      return;
    }
    s.running = true;
    FS.syncfs(false, function (err) {
      s.running = false;
      if (err) {
        console.error('gobble: saved progress could not be written to the browser storage: ' + err);
      } else {
        s.count++;
        console.log('gobble: progress stored in the browser (' + s.count + ')');
      }
      if (s.again) {
        s.again = false;
        _gobble_sync_storage();
      }
    });
  },
  gobble_sync_storage__deps: ['$FS'],
  // SDL's browser audio calls these from its inline JavaScript, which cannot name what it needs; the
  // game always links this function, so they come along with it.
  gobble_window_open__deps: ['$autoResumeAudioContext', '$dynCall'],
});
