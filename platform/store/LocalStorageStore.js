// The page half of the web save store (linked with --pre-js): a copy of every save in the browser's
// database (IndexedDB), whose commits are on disk when they complete. localStorage, which the store
// reads and writes synchronously, is written to disk by the browser only some seconds later; a
// phone that ends the browser in between would lose the save.
//
// The database holds one record, the whole store at one generation:
//   {gen: <the store's generation, counted up by every save>, entries: <the keys and values as JSON text>}
// It is opened and read while the game downloads; the game starts once it has been read (or could
// not be), and the store takes the newer generation of the two copies.
//
// Module.orvaleDurable:
//   state     "missing" (no database in this browser), "ok", "failed" (it could not be opened or read)
//   snapshot  the stored record as read at start ({gen, entries}), null when there was none
//   damaged   a stored record that was not one this game wrote (kept aside as "snapshot.unreadable")
//   write(gen, text) starts one transaction with strict durability; false when it could not start
//   pending   transactions not finished; done: the newest generation on disk; failures: failed ones
(function () {
  var NAME = 'orvale', STORE = 'saves', KEY = 'snapshot';
  var d = Module.orvaleDurable = {
    state: 'missing', snapshot: null, damaged: false, db: null, pending: 0, done: 0, failures: 0, lastFailed: false,
  };
  var idb = null;
  try { idb = typeof indexedDB !== 'undefined' ? indexedDB : null; } catch (e) { idb = null; }

  var opened = new Promise(function (finish) {
    if (!idb || typeof idb.open !== 'function') { finish(); return; }
    var settled = false;
    var settle = function (state) {
      if (settled) return;
      settled = true;
      d.state = state;
      if (state !== 'ok' && d.db) { try { d.db.close(); } catch (e) {} d.db = null; }
      finish();
    };
    // A database that does not answer must not hold the game: it starts without it.
    setTimeout(function () {
      if (!settled) console.warn('save store: the browser database did not open in time; saving to localStorage only');
      settle('failed');
    }, 8000);
    var req;
    try { req = idb.open(NAME, 1); } catch (e) { console.warn('save store: no browser database: ' + e); settle('failed'); return; }
    req.onupgradeneeded = function () { req.result.createObjectStore(STORE); };
    req.onerror = function () { console.warn('save store: the browser database could not be opened'); settle('failed'); };
    req.onblocked = function () { settle('failed'); };
    req.onsuccess = function () {
      var db = req.result;
      d.db = db;
      // Another page upgrading the database: give it way, this page saves to localStorage only.
      db.onversionchange = function () { db.close(); d.db = null; d.lastFailed = true; };
      try {
        var get = db.transaction(STORE, 'readonly').objectStore(STORE).get(KEY);
        get.onsuccess = function () {
          var v = get.result;
          if (v !== undefined) {
            if (v && typeof v === 'object' && Number.isSafeInteger(v.gen) && v.gen > 0 && typeof v.entries === 'string') {
              d.snapshot = {gen: v.gen, entries: v.entries};
            } else {
              d.damaged = true;
              console.warn('save store: the browser database holds a record this game did not write; it is kept aside');
              try { db.transaction(STORE, 'readwrite').objectStore(STORE).put(v, KEY + '.unreadable'); } catch (e) {}
            }
          }
          settle('ok');
        };
        get.onerror = function () { console.warn('save store: the browser database could not be read'); settle('failed'); };
      } catch (e) {
        console.warn('save store: the browser database could not be read: ' + e);
        settle('failed');
      }
    };
  });

  d.write = function (gen, text) {
    if (d.state !== 'ok' || !d.db) return false;
    try {
      var tx = d.db.transaction(STORE, 'readwrite', {durability: 'strict'});
      tx.objectStore(STORE).put({gen: gen, entries: text}, KEY);
      // Sent now, not when the task ends: a page going away may have little of its task left.
      if (typeof tx.commit === 'function') tx.commit();
      d.pending++;
      tx.oncomplete = function () { d.pending--; d.lastFailed = false; if (gen > d.done) d.done = gen; };
      tx.onabort = function () {
        d.pending--;
        d.failures++;
        d.lastFailed = true;
        console.warn('save store: the browser database refused save ' + gen + ': ' + (tx.error || 'aborted'));
      };
      return true;
    } catch (e) {
      d.lastFailed = true;
      console.warn('save store: the browser database refused a save: ' + e);
      return false;
    }
  };

  Module.preRun = Module.preRun || [];
  if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
  Module.preRun.push(function () {
    addRunDependency('orvale-save-database');
    opened.then(function () { removeRunDependency('orvale-save-database'); });
  });
})();
