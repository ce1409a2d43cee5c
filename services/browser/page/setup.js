  // --- the teacher's setup: the address's parameters and the word list ---------

  // The address's parameters are the program's options by their names,
  // ?phases=1-3&type=2&sound=on&melody=0&lock=on: a value goes after its
  // option; a switch (an option with no value) is on with "on" or with no
  // value at all, and left out with "off". The program reads them with its
  // own table of options and says what is wrong, as on a command line.
  var SWITCHES = { lock: true, review: true };
  // The page's own parameters, which the program never sees: the seed, and
  // registro, which shows the pupils' records control (records.js).
  var PAGE_PARAMETERS = { seed: true, registro: true };
  // Options a page never takes from its address, each with why: a page
  // cannot open a file by its name.
  var NOT_FROM_ADDRESS = {
    words: 'le parole di un file si scelgono con il pulsante «Parole da un file…» o trascinando il file sulla pagina',
    records: 'la pagina non scrive un registro in un file',
    class: 'la pagina non legge l\'elenco della classe da un file',
    help: 'vale solo sulla riga di comando',
    version: 'vale solo sulla riga di comando'
  };

  // The word list a teacher picked, kept for the next visits: the file's
  // name and its text, in the browser's local storage. The program reads it
  // as --words from the page's own file system. Each tab also keeps the
  // list it practises in its session storage, under the same name (the
  // built-in words as { builtIn: true }): a reload, the teacher's or the
  // browser's, goes on with the tab's own list even when another tab has
  // picked another one meanwhile; a new tab takes the list picked last.
  var KEPT_WORDS = 'tirlo.parole';
  var WORDS_FOLDER = '/parole';
  // More than any word file may hold (the reader says when one is too
  // large): the rest of a larger file is never read into the page.
  var MOST_WORD_FILE_BYTES = 1024 * 1024;

  // The program's command line from the address's parameters; what the
  // page itself cannot take is in `faults`.
  function addressArguments(search) {
    var args = [];
    var faults = [];
    new URLSearchParams(search).forEach(function (value, name) {
      if (PAGE_PARAMETERS[name]) return;
      if (Object.prototype.hasOwnProperty.call(NOT_FROM_ADDRESS, name)) {
        faults.push('Il parametro «' + name + '» dell\'indirizzo non vale in questa pagina: ' +
          NOT_FROM_ADDRESS[name] + '.');
      } else if (SWITCHES[name]) {
        if (value === 'on' || value === '') args.push('--' + name);
        else if (value !== 'off') faults.push('Il parametro «' + name + '» dell\'indirizzo vale on oppure off, non «' + value + '».');
      } else {
        args.push('--' + name, value);
      }
    });
    return { args: args, faults: faults, locked: args.indexOf('--lock') >= 0 };
  }

  function wordList(value) {
    return value && typeof value.name === 'string' && typeof value.text === 'string' ? value : null;
  }

  function readKeptWords() {
    try {
      return wordList(JSON.parse(localStorage.getItem(KEPT_WORDS) || 'null'));
    } catch (e) {
      // no storage, or nothing readable in it: the built-in words
    }
    return null;
  }

  // This tab's list: a list, null for the built-in words, undefined when
  // the tab has none yet (it is new) or keeps nothing.
  function readTabWords() {
    try {
      var tab = JSON.parse(sessionStorage.getItem(KEPT_WORDS) || 'null');
      if (tab && tab.builtIn === true) return null;
      return wordList(tab) || undefined;
    } catch (e) {
      return undefined;
    }
  }

  function keepTabWords(list) {
    try {
      sessionStorage.setItem(KEPT_WORDS, JSON.stringify(list || { builtIn: true }));
    } catch (e) {
      // a tab that keeps nothing of its own takes the list kept last
    }
  }

  // The list picked: kept for new tabs and for this one (`forTab`, when
  // given, for this one). Gives false, with the reason on the page, when
  // the browser keeps nothing.
  function keepWords(kept, forTab) {
    try {
      if (kept) localStorage.setItem(KEPT_WORDS, JSON.stringify(kept));
      else localStorage.removeItem(KEPT_WORDS);
    } catch (e) {
      showWordErrors(kept ? kept.name : '', ['Questo browser non lascia alla pagina conservare l\'elenco di ' +
        'parole (la memoria locale del sito è spenta o piena).']);
      return false;
    }
    keepTabWords(forTab === undefined ? kept : forTab);
    return true;
  }

  // The kept list's file in the page's file system: its own name, with
  // nothing in it that a path would take as a folder.
  function wordFilePath(name) {
    var plain = name.replace(/[\/\u0000-\u001f]/g, '_');
    return WORDS_FOLDER + '/' + (plain === '' || plain === '.' || plain === '..' ? 'parole.txt' : plain);
  }

  function writeKeptWords() {
    if (!setup.words) return;
    FS.mkdir(WORDS_FOLDER);
    FS.writeFile(wordFilePath(setup.words.name), new TextEncoder().encode(setup.words.text));
  }

  // The reader's messages on a word file, none when it is good: the
  // program's own reader, the one --words uses.
  function checkWordFile(name, bytes) {
    var nameBytes = new TextEncoder().encode(name);
    var namePointer = _malloc(nameBytes.length + 1);
    var bytesPointer = _malloc(Math.max(1, bytes.length));
    HEAPU8.set(nameBytes, namePointer);
    HEAPU8[namePointer + nameBytes.length] = 0;
    HEAPU8.set(bytes, bytesPointer);
    var messages = UTF8ToString(_tirlo_check_word_file(namePointer, bytesPointer, bytes.length));
    _free(namePointer);
    _free(bytesPointer);
    return messages ? messages.replace(/\n$/, '').split('\n') : [];
  }

  function showWordErrors(name, messages) {
    var title = name ? 'Le parole di «' + name + '» non sono state caricate: il file ha questi errori ' +
      '(dopo il nome, la riga e la colonna).' : 'Le parole non sono state caricate.';
    document.getElementById('words-errors-title').textContent = title;
    document.getElementById('words-errors-text').textContent = messages.join('\n');
    document.getElementById('words-errors').hidden = false;
  }

  function hideWordErrors() { document.getElementById('words-errors').hidden = true; }

  // The page starts again, as the end's button does, on the list now kept.
  // A lesson under way is lost: the teacher says so first.
  function startAgain(what) {
    if (page.lessonStarted && !ended() &&
        !window.confirm(what + ' La lezione in corso ricomincia da capo e i suoi punti si perdono.')) return false;
    setup.leaving = true;
    location.reload();
    return true;
  }

  // A file a teacher picks or drops: checked, and when it is good kept and
  // started on; otherwise its errors, and the list in use stays.
  function takeWordFile(file) {
    if (setup.locked) return;
    var name = file.name || 'parole.txt';
    hideWordErrors();
    var unreadable = function () { showWordErrors(name, [name + ': il file non si può leggere']); };
    var read;
    try {
      read = file.slice(0, MOST_WORD_FILE_BYTES).arrayBuffer();
    } catch (e) {
      unreadable();
      return;
    }
    read.then(function (buffer) {
      afterReady(function () {
        var bytes = new Uint8Array(buffer);
        var messages = checkWordFile(name, bytes);
        if (messages.length) {
          showWordErrors(name, messages);
          return;
        }
        // A good file is UTF-8 throughout: kept as its text, it gives back
        // the same bytes, the byte-order mark included.
        var kept = { name: name, text: new TextDecoder('utf-8', { ignoreBOM: true }).decode(bytes) };
        var before = readKeptWords();
        if (!keepWords(kept)) return;
        if (!startAgain('Le parole di «' + name + '» sono pronte.')) keepWords(before, setup.words);
      });
    }, unreadable);
  }

  function useBuiltInWords() {
    if (setup.locked) return;
    var before = readKeptWords();
    if (!keepWords(null)) return;
    if (!startAgain('Tornano le parole di Tirlo.')) keepWords(before, setup.words);
  }

  function afterReady(work) {
    if (setup.ready) work();
    else setup.whenReady.push(work);
  }

  function chooseWordFile() {
    if (setup.locked) return;
    var input = document.getElementById('words-file');
    input.value = '';
    input.click();
  }

  // A file dragged over the page is taken where it is let go, anywhere on
  // it; the browser would otherwise open the file in place of the lesson.
  function carriesFiles(event) {
    var types = event.dataTransfer && event.dataTransfer.types;
    return !!types && Array.prototype.indexOf.call(types, 'Files') >= 0;
  }

  function showDropNote(shown) { document.getElementById('drop-note').hidden = !shown; }

  function onDragOver(event) {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = setup.locked ? 'none' : 'copy';
    if (!setup.locked) showDropNote(true);
  }

  function onDragLeave(event) {
    // Leaving one element of the page for another is no leaving.
    if (!event.relatedTarget) showDropNote(false);
  }

  function onDrop(event) {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    showDropNote(false);
    if (setup.locked) return;
    var files = event.dataTransfer.files;
    var items = event.dataTransfer.items;
    var entry = items && items[0] && items[0].webkitGetAsEntry ? items[0].webkitGetAsEntry() : null;
    if (files.length !== 1) {
      showWordErrors('', ['Si lascia sulla pagina un file di parole alla volta.']);
    } else if (entry && entry.isDirectory) {
      showWordErrors(files[0].name, [files[0].name + ': è una cartella, non un file di parole']);
    } else {
      takeWordFile(files[0]);
    }
  }

  function showWordsInUse() {
    document.getElementById('builtin').hidden = !setup.words;
    fitWordsInUse();
  }

  // The word list's name on its row, whole where it fits. A name too long
  // for the row loses letters from its middle, where they tell least: its
  // start and its end (the extension) stay, and the row's title holds the
  // whole name. Fitted again when the row changes size.
  function fitWordsInUse() {
    var label = document.getElementById('words-in-use');
    if (!setup.words) {
      label.textContent = 'Parole di Tirlo';
      label.removeAttribute('title');
      return;
    }
    var letters = Array.from(setup.words.name);
    var shown = function (kept) {
      if (kept >= letters.length) return 'Parole di «' + letters.join('') + '»';
      var head = Math.ceil(kept / 2);
      return 'Parole di «' + letters.slice(0, head).join('') + '…' +
        letters.slice(letters.length - (kept - head)).join('') + '»';
    };
    var fits = function (kept) {
      label.textContent = shown(kept);
      return label.scrollWidth <= label.clientWidth;
    };
    label.title = setup.words.name;
    // Not laid out (hidden, or the page not shown yet): the whole name.
    if (label.clientWidth === 0 || fits(letters.length)) return;
    var low = 0;
    var high = letters.length - 1;
    while (low < high) {
      var middle = Math.ceil((low + high) / 2);
      if (fits(middle)) low = middle;
      else high = middle - 1;
    }
    fits(low);
  }

  // A locked lesson is the child's alone: the browser's context menu (save
  // the picture, open it in a new tab, inspect the page) and a drag of the
  // picture to another tab or the desktop would take the child out of it.
  function keepBrowserOut() {
    var prevent = function (event) { event.preventDefault(); };
    document.addEventListener('contextmenu', prevent);
    document.addEventListener('dragstart', prevent);
    document.getElementById('picture').draggable = false;
  }

  // The program stopped at its command line: its message stands on the
  // page, and nothing else starts.
  function onRunOver() {
    if (setup.started) return;
    setup.refused = true;
    document.body.classList.add('refused');
    document.getElementById('message-title').hidden = false;
    document.getElementById('message').hidden = false;
    settleWaiters();
  }

  // Before the program runs: its command line, the kept list in its file
  // system, the lock on the page, the controls of the word list.
  page.setUp = function (module) {
    var fromAddress = addressArguments(location.search);
    setup.locked = fromAddress.locked;
    var tab = readTabWords();
    setup.words = tab === undefined ? readKeptWords() : tab;
    keepTabWords(setup.words);
    setup.arguments = (setup.words ? ['--words', wordFilePath(setup.words.name)] : []).concat(fromAddress.args);
    if (setup.locked) {
      document.body.classList.add('locked');
      keepBrowserOut();
    }
    showWordsInUse();

    module.arguments = setup.arguments.slice();
    module.preRun = [].concat(module.preRun || [], [writeKeptWords]);
    module.postRun = [].concat(module.postRun || [], [onRunOver]);
    module.onRuntimeInitialized = function () {
      setup.ready = true;
      setup.whenReady.splice(0).forEach(function (work) { work(); });
    };
    if (fromAddress.faults.length) {
      module.noInitialRun = true;
      fromAddress.faults.forEach(function (fault) { module.printErr(fault); });
    }

    // As the bar's buttons, these keep the focus where it is (a tablet's
    // keyboard stays up).
    ['words', 'builtin', 'words-errors-close'].forEach(function (id) {
      document.getElementById(id).addEventListener('mousedown', function (e) { e.preventDefault(); });
    });
    document.getElementById('words').addEventListener('click', chooseWordFile);
    document.getElementById('words-file').addEventListener('change', function (e) {
      if (e.target.files && e.target.files.length) takeWordFile(e.target.files[0]);
    });
    document.getElementById('builtin').addEventListener('click', useBuiltInWords);
    document.getElementById('words-errors-close').addEventListener('click', hideWordErrors);
    if (window.ResizeObserver) new ResizeObserver(fitWordsInUse).observe(document.getElementById('words-in-use'));
    else window.addEventListener('resize', fitWordsInUse);
    if (document.fonts && document.fonts.ready) document.fonts.ready.then(fitWordsInUse);
    document.addEventListener('dragover', onDragOver);
    document.addEventListener('dragleave', onDragLeave);
    document.addEventListener('drop', onDrop);
  };
