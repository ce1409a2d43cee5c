// The pupils' records of the page: the entries the program writes, kept in
// this browser's IndexedDB and sent nowhere; the class file the teacher
// chose, kept in local storage; and the "Registro" control beside the bar
// of function keys, which offers the teacher's report (HTML and CSV), the
// export for tirlo-report and forgetting a pupil. The program makes the
// report, the export and the check of a class file (page_records.cpp); this
// side stores, reads back and downloads.
var TirloRecords = (function () {
  'use strict';

  var DATABASE = 'tirlo';
  var STORE = 'registro';
  var BY_PUPIL = 'alunno';
  var CLASS_KEY = 'tirlo.classe';
  // Set once this browser has kept a record: the control shows from then on.
  var KEPT_KEY = 'tirlo.registro';
  // The page's own parameter that shows the control with nothing kept yet,
  // for the teacher who comes to choose a class.
  var SHOW_PARAMETER = 'registro';
  // Where the chosen class file lies for the program to read it.
  var CLASS_FOLDER = '/classe/';

  // The questions the program answers (PageQuestion).
  var HTML_REPORT = 1;
  var CSV_REPORT = 2;
  var EXPORT = 3;
  var CLASS_FILE = 4;
  var FAMILY_REPORT = 5;
  var FORGET_CLASS = 6;
  var FORGET_ALL = 7;
  var CONFIRM_FORGET = 8;

  var records = {
    opening: null,
    // The connection the store is open on, and whether one was opened
    // before in this page: a store made anew after that lost its entries.
    database: null,
    opened: false,
    // The session under way: its start entry, and whether the store holds it.
    session: null,
    // Writes under way: the page's tests wait for them.
    writing: 0,
    writeWaiters: [],
    failed: false,
    givenText: '',
    answer: null,
    // The entries the store held as the page started, joined, for the
    // review lesson; null while unread or when they could not be read.
    history: null
  };

  function params() { return new URLSearchParams(location.search); }

  // A lesson locked by the teacher shows no records control.
  function locked() {
    var p = params();
    return p.has('lock') && p.get('lock') !== 'off';
  }

  // --- the store ---------------------------------------------------------------

  // Clearing the site's data closes the connection under the page (a
  // transaction asked of it then fails as "closing"), and deleting the
  // database asks it to let go: either way the next entry opens the store
  // again, and the lesson goes on being recorded without a reload.
  function dropConnection(db) {
    if (records.database !== db) return;
    records.database = null;
    records.opening = null;
  }

  // The start of the session under way, written again into a store made
  // anew, so that its next words belong to a session there.
  function beginAgain(db) {
    var session = records.session;
    if (!session || !session.kept) return Promise.resolve();
    return new Promise(function (resolve) {
      var t = db.transaction(STORE, 'readwrite', { durability: 'strict' });
      t.objectStore(STORE).add({ pupil: session.pupil, session: session.id, text: session.text });
      t.oncomplete = resolve;
      t.onerror = resolve;
      t.onabort = resolve;
    });
  }

  function openDatabase() {
    if (!records.opening) {
      records.opening = new Promise(function (resolve, reject) {
        if (!window.indexedDB) {
          reject(new Error('IndexedDB non disponibile'));
          return;
        }
        var request = indexedDB.open(DATABASE, 1);
        var made = false;
        request.onupgradeneeded = function () {
          made = true;
          var store = request.result.createObjectStore(STORE, { autoIncrement: true });
          store.createIndex(BY_PUPIL, 'pupil');
        };
        request.onsuccess = function () {
          var db = request.result;
          db.onversionchange = function () {
            db.close();
            dropConnection(db);
          };
          var lost = made && records.opened;
          records.database = db;
          records.opened = true;
          (lost ? beginAgain(db) : Promise.resolve()).then(function () { resolve(db); });
        };
        request.onerror = function () { reject(request.error); };
        request.onblocked = function () { reject(new Error('IndexedDB bloccato')); };
      });
      records.opening.catch(function () { records.opening = null; });
    }
    return records.opening;
  }

  // A transaction on the store. A connection found closing is dropped and
  // the store opened again, once.
  function transaction(mode, retried) {
    return openDatabase().then(function (db) {
      try {
        return db.transaction(STORE, mode, { durability: 'strict' });
      } catch (e) {
        if (retried || !e || e.name !== 'InvalidStateError') throw e;
        dropConnection(db);
        return transaction(mode, true);
      }
    });
  }

  function writeDone() {
    records.writing -= 1;
    if (records.writing > 0) return;
    var waiters = records.writeWaiters;
    records.writeWaiters = [];
    waiters.forEach(function (w) { w(); });
  }

  // On the console, not over the picture: the child goes on with the
  // exercise, and the Registro panel tells the teacher.
  function say(text) { console.warn(text); }

  // One entry, in a transaction of its own: closing the tab loses at most
  // the word in progress.
  function keep(pupil, session, text) {
    records.writing += 1;
    var begins = text.slice(0, 2) === 'S\t';
    if (begins) records.session = { pupil: pupil, id: session, text: text, kept: false };
    else if (text.slice(0, 2) === 'E\t') records.session = null;
    var current = records.session;
    transaction('readwrite').then(function (t) {
      return new Promise(function (resolve, reject) {
        t.objectStore(STORE).add({ pupil: pupil, session: session, text: text });
        t.oncomplete = function () {
          if (begins) current.kept = true;
          try {
            localStorage.setItem(KEPT_KEY, '1');
          } catch (e) {
            // the control then needs ?registro to show
          }
          resolve();
        };
        t.onerror = function () { reject(t.error); };
        t.onabort = function () { reject(t.error); };
      });
    }).then(function () {
      records.failed = false;
    }, function (error) {
      // Once, until writing works again; the exercise goes on.
      if (!records.failed) {
        say('Registro: impossibile scrivere nel registro di questo browser; l\'esercizio continua (' +
            (error && error.message ? error.message : error) + ')');
      }
      records.failed = true;
    }).then(writeDone);
  }

  // Every entry, in the order written.
  function readAll() {
    return transaction('readonly').then(function (t) {
      return new Promise(function (resolve, reject) {
        var request = t.objectStore(STORE).getAll();
        request.onsuccess = function () { resolve(request.result); };
        request.onerror = function () { reject(request.error); };
      });
    });
  }

  // Deletes every entry of each spelling in one transaction, so that a
  // failure part way leaves them all; resolves with how many there were.
  function forget(spellings) {
    return transaction('readwrite').then(function (t) {
      return new Promise(function (resolve, reject) {
        var count = 0;
        var index = t.objectStore(STORE).index(BY_PUPIL);
        spellings.forEach(function (spelling) {
          var cursor = index.openCursor(IDBKeyRange.only(spelling));
          cursor.onsuccess = function () {
            var c = cursor.result;
            if (!c) return;
            c.delete();
            count += 1;
            c.continue();
          };
          cursor.onerror = function () { t.abort(); };
        });
        t.oncomplete = function () { resolve(count); };
        t.onerror = function () { reject(t.error); };
        t.onabort = function () { reject(t.error || new Error('cancellazione annullata')); };
      });
    });
  }

  // Two spellings of one pupil as the program compares them (foldedName):
  // composed, in small letters, blanks folded into one and trimmed, the
  // typographic apostrophe as the apostrophe. No question of the program
  // groups the spellings of one pupil, so the page folds them alike here.
  function folded(name) {
    return String(name).normalize('NFC').toLowerCase().replace(/\u2019/g, '\'').replace(/\s+/g, ' ').trim();
  }

  // Every spelling the entries give the pupil named so.
  function spellingsOf(entries, pupil) {
    var key = folded(pupil);
    return pupilsOf(entries).filter(function (p) { return folded(p) === key; });
  }

  function pupilsOf(entries) {
    var seen = {};
    entries.forEach(function (e) { seen[e.pupil] = true; });
    return Object.keys(seen).sort(function (a, b) { return a.localeCompare(b, 'it'); });
  }

  // --- whether the records last ------------------------------------------------

  // What the browser said about keeping this page's storage: 'kept' (it
  // will not delete it by itself), 'refused', 'private' (a private window,
  // whose storage goes when it closes), 'asking' (no answer yet: Firefox
  // asks the person), 'unknown' (a browser that cannot be asked); 'none'
  // while no records are in use, and nothing was asked.
  var lasting = 'none';

  var LASTING_TEXT = {
    kept: 'Il browser ha promesso di conservare il registro: non lo cancella da solo, neanche quando il disco ' +
      'si riempie.',
    refused: 'Attenzione: il browser non ha promesso di conservare il registro. Se il disco si riempie può ' +
      'cancellarlo da solo, e in una finestra anonima (in incognito) il registro sparisce quando la si chiude. ' +
      'Esporta il registro spesso.',
    private: 'Attenzione: questa è una finestra anonima (navigazione privata). Il registro sparisce quando la ' +
      'finestra si chiude: apri la pagina in una finestra normale.',
    asking: 'Il browser non ha ancora detto se conserverà il registro: se chiede il permesso di conservare ' +
      'i dati, rispondi di sì.',
    unknown: 'Questo browser non dice se conserverà il registro: esportalo spesso.',
    none: ''
  };

  function showLasting() {
    var line = panel && panel.querySelector('#records-lasting');
    if (!line) return;
    line.textContent = LASTING_TEXT[lasting];
    line.className = lasting === 'refused' || lasting === 'private' || lasting === 'unknown' ? 'warning' : '';
  }

  // Firefox keeps no private file system for a page in a private window.
  // Chromium hides its incognito windows from pages on purpose, and refuses
  // that file system to every file:// page: there it tells nothing.
  function privateWindow() {
    var storage = navigator.storage;
    if (navigator.userAgentData || !storage.getDirectory) return Promise.resolve(false);
    return storage.getDirectory().then(function () { return false; },
      function (e) { return !!e && e.name === 'SecurityError'; });
  }

  // Asked once records are in use: without it a browser short of space
  // may delete a year's records of the site with no word.
  function askToLast() {
    var storage = navigator.storage;
    if (!storage || !storage.persist) {
      lasting = 'unknown';
      showLasting();
      return;
    }
    lasting = 'asking';
    showLasting();
    privateWindow().then(function (inPrivate) {
      if (inPrivate) return 'private';
      // Asked again at every start: a browser that said yes answers at once.
      return storage.persist().then(function (kept) { return kept ? 'kept' : 'refused'; });
    }).then(function (answer) { lasting = answer; }, function () { lasting = 'refused'; }).then(showLasting);
  }

  // --- the program's answers -----------------------------------------------------

  function ask(question, text) {
    records.givenText = text;
    records.answer = null;
    Module._tirlo_records_ask(question);
    records.givenText = '';
    var answer = records.answer || { ok: false, text: 'nessuna risposta' };
    records.answer = null;
    return answer;
  }

  function storedText(entries) {
    return entries.map(function (e) { return e.text; }).join('');
  }

  // --- the class file ------------------------------------------------------------

  function keptClass() {
    try {
      var kept = JSON.parse(localStorage.getItem(CLASS_KEY) || 'null');
      return kept && typeof kept.name === 'string' && typeof kept.text === 'string' ? kept : null;
    } catch (e) {
      return null;
    }
  }

  // Before the program starts: the class kept on this browser becomes its
  // --class, in the page's own file system.
  function passClass() {
    var kept = keptClass();
    if (!kept || typeof Module === 'undefined') return;
    var file = CLASS_FOLDER + (kept.name.replace(/[^\w.\- ]/g, '_') || 'classe.txt');
    Module.preRun = [].concat(Module.preRun || [], function () {
      FS.mkdirTree(CLASS_FOLDER);
      FS.writeFile(file, kept.text);
    });
    Module.arguments = (Module.arguments || []).concat(['--class', file]);
  }

  // --- the review lesson -----------------------------------------------------------

  // Before the program starts, for ?review=on: the store's entries, which
  // the program works the pupil's review out of when the pupil is known.
  // The program waits for them (a run dependency); a store that cannot be
  // read leaves none, and the program says the lesson has no review.
  function readHistory() {
    var p = params();
    if (!p.has('review') || p.get('review') === 'off' || typeof Module === 'undefined') return;
    Module.preRun = [].concat(Module.preRun || [], function () {
      addRunDependency('tirlo-ripasso');
      readAll().then(function (entries) {
        records.history = storedText(entries);
      }, function (error) {
        say('Registro: impossibile leggere il registro per il ripasso: ' + error);
      }).then(function () { removeRunDependency('tirlo-ripasso'); });
    });
  }

  // --- the control -----------------------------------------------------------------

  var panel = null;
  var STYLE = [
    '#records { color: #eee; background: #1b1b1b; border: 1px solid #666; border-radius: 6px;',
    '  max-width: 34em; padding: 1em 1.5em; font: 15px/1.4 system-ui, sans-serif; user-select: text; }',
    '#records::backdrop { background: rgba(0, 0, 0, 0.6); }',
    '#records h2 { font-size: 18px; margin: 0 0 0.5em; }',
    '#records h3 { font-size: 15px; margin: 1em 0 0.3em; color: #9cf; }',
    '#records p { margin: 0.3em 0; }',
    '#records button, #records select { font: inherit; margin: 0.2em 0.3em 0.2em 0; padding: 0.3em 0.7em;',
    '  background: #2a2a2a; color: #eee; border: 1px solid #555; border-radius: 4px; }',
    '#records button:focus-visible, #records select:focus-visible { outline: 3px solid #fc3; }',
    '#records .status { min-height: 1.4em; color: #fc6; white-space: pre-wrap; }',
    '#records .warning { color: #fc6; font-weight: bold; }',
    '#records .close { float: right; }',
    '#bar #records-button { flex: 0 0 auto; padding: 4px 10px; }'
  ].join('\n');

  function element(tag, attributes, text) {
    var e = document.createElement(tag);
    Object.keys(attributes || {}).forEach(function (k) { e.setAttribute(k, attributes[k]); });
    if (text) e.textContent = text;
    return e;
  }

  function status(text) { panel.querySelector('.status').textContent = text; }

  // How many entries of the store went: "1 voce", "3 voci".
  function entriesCounted(count) { return count + (count === 1 ? ' voce' : ' voci'); }

  function dateToday() {
    var d = new Date();
    var two = function (n) { return (n < 10 ? '0' : '') + n; };
    return d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' + two(d.getDate());
  }

  function download(name, type, text) {
    var url = URL.createObjectURL(new Blob([text], { type: type }));
    var a = element('a', { href: url, download: name });
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
  }

  // Reads the store and offers what the program made of it.
  function offer(question, name, type) {
    status('');
    return readAll().then(function (entries) {
      if (!entries.length) {
        status('Il registro di questo browser è vuoto.');
        return;
      }
      var answer = ask(question, storedText(entries));
      if (!answer.ok) {
        status(answer.text);
        return;
      }
      download(name, type, answer.text);
      status('Scaricato: ' + name);
    }, function (error) { status('Impossibile leggere il registro: ' + error); });
  }

  // A name made fit to be part of a file's name.
  function safeForFile(name) { return name.replace(/[^\w.\-]/g, '_') || 'alunno'; }

  // The family's page of the pupil chosen: the program gives only that
  // pupil's sessions, so nothing of a classmate goes home with it.
  function offerFamily() {
    var pupil = panel.querySelector('#records-pupils').value;
    status('');
    if (!pupil) return Promise.resolve();
    return readAll().then(function (entries) {
      var answer = ask(FAMILY_REPORT, pupil + '\n' + storedText(entries));
      if (!answer.ok) {
        status(answer.text);
        return;
      }
      var name = 'famiglia-' + safeForFile(pupil) + '-' + dateToday() + '.html';
      download(name, 'text/html;charset=utf-8', answer.text);
      status('Scaricato: ' + name);
    }, function (error) { status('Impossibile leggere il registro: ' + error); });
  }

  function afterForgetting() {
    return readAll().then(function (left) {
      if (!left.length) localStorage.removeItem(KEPT_KEY);
      return refreshPupils();
    });
  }

  // The end of the year: the class's pupils (or every pupil) go, once the
  // teacher has typed the answer the program asks for, not by a click.
  function forgetMany(question) {
    status('');
    return readAll().then(function (entries) {
      var answer = ask(question, storedText(entries));
      if (!answer.ok) {
        status(answer.text);
        return null;
      }
      var lines = answer.text.split('\n');
      var typed = window.prompt(lines[0]);
      if (typed === null || !ask(CONFIRM_FORGET, typed).ok) {
        status('Nessun dato cancellato.');
        return null;
      }
      return forget(lines.slice(1)).then(function (count) {
        status('Dati cancellati: ' + entriesCounted(count) + '.');
        return afterForgetting();
      });
    }).catch(function (error) { status('Impossibile cancellare: ' + error); });
  }

  function refreshPupils() {
    return readAll().then(function (entries) {
      var select = panel.querySelector('#records-pupils');
      select.textContent = '';
      var names = pupilsOf(entries);
      names.forEach(function (n) { select.appendChild(element('option', { value: n }, n)); });
      select.disabled = !names.length;
      panel.querySelector('#records-forget').disabled = !names.length;
      panel.querySelector('#records-family').disabled = !names.length;
      panel.querySelector('#records-forget-class').disabled = !names.length || !keptClass();
      panel.querySelector('#records-forget-all').disabled = !names.length;
      panel.querySelector('#records-count').textContent = names.length
        ? 'Alunni in questo browser: ' + names.length + '.'
        : 'Nessun alunno registrato in questo browser.';
    }, function () {});
  }

  // The name typed in full, not an OK a child may click by chance; every
  // spelling of the pupil goes, "anna" with "Anna".
  function forgetChosen() {
    var pupil = panel.querySelector('#records-pupils').value;
    if (!pupil) return Promise.resolve();
    var typed = window.prompt('Cancellare i dati di ' + pupil + '? Tutte le sue sessioni saranno cancellate da ' +
      'questo browser. Per confermare scrivi il nome dell\'alunno per intero:');
    if (typed === null || folded(typed) !== folded(pupil)) {
      status('Nessun dato cancellato.');
      return Promise.resolve();
    }
    return readAll().then(function (entries) {
      return forget(spellingsOf(entries, pupil));
    }).then(function (count) {
      status('Cancellati i dati di ' + pupil + ': ' + entriesCounted(count) + '.');
      return afterForgetting();
    }).catch(function (error) { status('Impossibile cancellare: ' + error); });
  }

  function chooseClass(input) {
    var file = input.files && input.files[0];
    input.value = '';
    if (!file) return Promise.resolve();
    return file.text().then(function (text) {
      var answer = ask(CLASS_FILE, text);
      if (!answer.ok) {
        status('La classe non va:\n' + answer.text);
        return;
      }
      localStorage.setItem(CLASS_KEY, JSON.stringify({ name: file.name, text: text }));
      status('Classe scelta: ' + file.name + '. La pagina ricomincia per mostrare i nomi.');
      // The program reads the class as it starts.
      setTimeout(function () { location.reload(); }, 300);
    });
  }

  function dropClass() {
    localStorage.removeItem(CLASS_KEY);
    status('Classe tolta. La pagina ricomincia.');
    setTimeout(function () { location.reload(); }, 300);
  }

  function buildPanel() {
    document.head.appendChild(element('style', {}, STYLE));
    panel = element('dialog', { id: 'records', 'aria-labelledby': 'records-title' });
    var pupil = params().get('pupil');
    var kept = keptClass();
    panel.innerHTML =
      '<button type="button" class="close">Chiudi</button>' +
      '<h2 id="records-title">Registro degli alunni</h2>' +
      '<p id="records-who"></p>' +
      '<p>Il registro resta in questo browser, su questo dispositivo: non viene mandato da nessuna parte.</p>' +
      '<p id="records-lasting"></p>' +
      '<h3>Classe</h3><p id="records-class"></p>' +
      '<input type="file" id="records-class-file" accept=".txt,text/plain" hidden>' +
      '<button type="button" id="records-class-choose">Scegli il file della classe…</button>' +
      '<button type="button" id="records-class-drop">Togli la classe</button>' +
      '<h3>Resoconto</h3><p id="records-count"></p>' +
      '<button type="button" id="records-html">Resoconto (HTML)</button>' +
      '<button type="button" id="records-csv">Tabella (CSV)</button>' +
      '<button type="button" id="records-export">Esporta il registro</button>' +
      '<p>L\'esportazione si apre su un PC con <code>tirlo-report --records FILE</code>.</p>' +
      '<h3>Un alunno</h3>' +
      '<select id="records-pupils" aria-label="Alunno"></select>' +
      '<button type="button" id="records-family">Pagina per la famiglia</button>' +
      '<button type="button" id="records-forget">Cancella i dati di un alunno…</button>' +
      '<h3>Fine dell\'anno</h3>' +
      '<button type="button" id="records-forget-class">Cancella i dati della classe</button>' +
      '<button type="button" id="records-forget-all">Cancella tutti i dati</button>' +
      '<p class="status" role="status"></p>';
    panel.querySelector('#records-who').textContent = pupil
      ? 'Questa lezione è registrata per ' + pupil + '.'
      : kept ? 'Dopo le schermate del titolo ogni alunno sceglie il suo nome.'
        : 'Nessun nome di alunno: questa lezione non è registrata.';
    panel.querySelector('#records-class').textContent = kept
      ? 'File della classe: ' + kept.name + '.'
      : 'Nessun file della classe.';
    panel.querySelector('#records-class-drop').disabled = !kept;
    panel.querySelector('#records-forget-class').disabled = !kept;
    var input = panel.querySelector('#records-class-file');
    panel.querySelector('#records-class-choose').addEventListener('click', function () { input.click(); });
    input.addEventListener('change', function () { chooseClass(input); });
    panel.querySelector('#records-class-drop').addEventListener('click', dropClass);
    panel.querySelector('#records-html').addEventListener('click', function () {
      offer(HTML_REPORT, 'registro-' + dateToday() + '.html', 'text/html;charset=utf-8');
    });
    panel.querySelector('#records-csv').addEventListener('click', function () {
      offer(CSV_REPORT, 'registro-' + dateToday() + '.csv', 'text/csv;charset=utf-8');
    });
    panel.querySelector('#records-export').addEventListener('click', function () {
      offer(EXPORT, 'registro-tirlo-' + dateToday() + '.txt', 'text/plain;charset=utf-8');
    });
    panel.querySelector('#records-forget').addEventListener('click', forgetChosen);
    panel.querySelector('#records-family').addEventListener('click', offerFamily);
    panel.querySelector('#records-forget-class').addEventListener('click', function () { forgetMany(FORGET_CLASS); });
    panel.querySelector('#records-forget-all').addEventListener('click', function () { forgetMany(FORGET_ALL); });
    panel.querySelector('.close').addEventListener('click', function () { panel.close(); });
    document.body.appendChild(panel);
    showLasting();
  }

  function openPanel() {
    if (!panel.open) panel.showModal();
    status(records.failed ? 'Attenzione: il registro di questo browser non si può scrivere; ' +
      'le ultime parole non sono state registrate.' : '');
    refreshPupils();
  }

  // While the panel is open the keys are its own, not the program's.
  function keepKeys(event) {
    if (panel && panel.open) event.stopPropagation();
  }

  // The control is opt-in like the records: it shows for a pupil named, a
  // class chosen, records kept in this browser, or ?registro.
  // Records are in use: a pupil named, a class chosen, or records kept.
  function inUse() {
    var kept = null;
    try {
      kept = localStorage.getItem(KEPT_KEY);
    } catch (e) {
      kept = null;
    }
    return params().has('pupil') || !!keptClass() || kept === '1';
  }

  function wanted() { return inUse() || params().has(SHOW_PARAMETER); }

  function start() {
    // A locked lesson keeps its records too.
    if (inUse()) askToLast();
    if (locked() || !wanted() || !document.getElementById('bar')) return;
    buildPanel();
    var button = element('button', { type: 'button', id: 'records-button', tabindex: '-1',
                                     'aria-label': 'Registro degli alunni' }, 'Registro');
    button.addEventListener('mousedown', function (e) { e.preventDefault(); });
    button.addEventListener('click', openPanel);
    var bar = document.getElementById('bar');
    bar.insertBefore(button, document.getElementById('fullscreen'));
    window.addEventListener('keydown', keepKeys, true);
    window.addEventListener('keyup', keepKeys, true);
  }

  passClass();
  readHistory();

  return {
    keep: keep,
    start: start,
    given: function () { return records.givenText; },
    answered: function (ok, text) { records.answer = { ok: ok, text: text }; },
    history: function () { return records.history; },
    // For the page's tests: the entries as stored, once every write is done.
    entries: function () {
      return new Promise(function (resolve) {
        if (records.writing === 0) resolve();
        else records.writeWaiters.push(resolve);
      }).then(readAll);
    },
    ask: ask
  };
})();
