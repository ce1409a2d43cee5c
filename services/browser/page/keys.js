  // --- keys ------------------------------------------------------------------

  function ended() { return page.activity === 'ended'; }

  function queueKey(key) {
    if (ended() || key <= 0) return;
    page.lessonStarted = true;
    if (page.keys.length < MOST_QUEUED_KEYS) page.keys.push(key);
    wakeProgram();
  }

  function queueText(text) {
    // One key a character: a composed à è é ì ò ù is one character.
    for (var i = 0; i < text.length; ) {
      var code = text.codePointAt(i);
      i += code > 0xFFFF ? 2 : 1;
      queueKey(code);
    }
  }

  function singleCharacter(text) {
    return typeof text === 'string' && text.length > 0 &&
      text.length === (text.codePointAt(0) > 0xFFFF ? 2 : 1);
  }

  // The rows of the page's own buttons, which the keyboard reaches with
  // Alt+B: the word list's row and the bar of function keys.
  var BUTTON_ROWS = ['words-row', 'bar'];

  function barButtons() {
    var buttons = [];
    BUTTON_ROWS.forEach(function (id) {
      var row = document.getElementById(id);
      if (!row) return;
      Array.prototype.forEach.call(row.children, function (b) {
        if (b.tagName === 'BUTTON' && b.offsetParent !== null) buttons.push(b);
      });
    });
    return buttons;
  }

  function inBar(element) {
    return !!element && !!element.parentNode && BUTTON_ROWS.indexOf(element.parentNode.id) >= 0;
  }

  // The keys of the bar while one of its buttons has the focus: Enter and
  // Space press it, Tab and the arrows move along, Esc goes back to the
  // picture. Gives true when the key was the bar's.
  function barKey(event) {
    var here = document.activeElement;
    if (!inBar(here)) return false;
    var key = event.key;
    if (key === 'Enter' || key === ' ') return true;  // the button's click
    var buttons = barButtons();
    var i = buttons.indexOf(here);
    var next = -1;
    if (key === 'ArrowRight' || (key === 'Tab' && !event.shiftKey)) next = i + 1;
    else if (key === 'ArrowLeft' || (key === 'Tab' && event.shiftKey)) next = i - 1;
    else if (key === 'Home') next = 0;
    else if (key === 'End') next = buttons.length - 1;
    if (next >= 0 || key === 'ArrowLeft' || key === 'Tab') {
      event.preventDefault();
      buttons[(next + buttons.length) % buttons.length].focus();
      return true;
    }
    if (key === 'Escape') {
      event.preventDefault();
      leaveBar();
      return true;
    }
    return false;
  }

  function leaveBar() {
    if (typing && document.activeElement === typing) return;
    if (document.activeElement && document.activeElement.blur) document.activeElement.blur();
  }

  function onKeyDown(event) {
    // Once the program has ended the keys are the page's: Tab, Enter and
    // Space work the button that starts again.
    if (ended()) return;
    // A key that an input method is still composing comes as text when
    // the composition ends.
    if (event.isComposing || event.keyCode === 229) return;
    if (barKey(event)) return;
    var key = event.key;
    if (key === 'Escape' && escapeKeptByPage()) {
      // Held back until it is let go: a long press leaves full screen.
      event.preventDefault();
      if (!event.repeat) heldEscape = { repeated: false };
      else if (heldEscape) heldEscape.repeated = true;
      return;
    }
    if (key === 'Alt' || key === 'AltGraph') {
      // Alone, Alt would take the next letter to the browser's menu bar.
      event.preventDefault();
      return;
    }
    if (event.code === BAR_KEY && event.altKey && !event.ctrlKey && !event.metaKey) {
      event.preventDefault();
      var first = document.getElementById('f1');
      if (first) first.focus();
      return;
    }
    if (key === '\u0000' || (key === '' && !event.code)) {
      // A character sent as a keysym, as an on-screen keyboard does: the
      // key event does not carry it, the text field receives it.
      focusTyping();
      return;
    }
    if (key === 'Enter' && event.altKey) {
      // Alt+Enter is the page's own, as it is the window's.
      event.preventDefault();
      if (!event.repeat) toggleFullscreen();
      return;
    }
    // A dead key alone is no key; the character it composes comes with the
    // next key.
    if (key === 'Dead' || key === 'Unidentified' || key === 'Process') return;
    if (BROWSER_KEEPS[key]) return;
    // Shift+Tab is the PC's back tab.
    var named = (event.shiftKey && namedKey('Shift+' + key)) || namedKey(key);
    if (named) {
      event.preventDefault();
      if (!event.repeat) queueKey(named);
      return;
    }
    // The browser's own shortcuts stay its own; AltGr, which some systems
    // report as Ctrl+Alt, types characters.
    var altGraph = event.getModifierState && event.getModifierState('AltGraph');
    if ((event.ctrlKey && !altGraph && !event.altKey) || event.metaKey) return;
    if (singleCharacter(key)) {
      // Taken here: nothing goes on to the text field or scrolls the page.
      event.preventDefault();
      if (!event.repeat) queueText(key);
    }
  }

  // A key held down is one key: a child resting a finger on a key would
  // otherwise make thirty wrong keys a second, and a key held on the class
  // screen or on a question would go on to the next screen as wrong keys.
  // No key of the program is meant to be held: every screen takes single
  // presses (no arrow moves along a list, no word is typed and rubbed out).
  // So the auto-repeat of every key is left out above, kept off the text
  // field too; the first press is taken as it always was.
  //
  // In full screen, where the page keeps Esc from the browser (Chromium's
  // keyboard lock), a long press of Esc leaves full screen: the page gives
  // Esc to the program when it is let go, and only if it was not held
  // (no repeat came) and full screen is still on.
  function fullscreen() { return !!(document.fullscreenElement || document.webkitFullscreenElement); }

  function escapeKeptByPage() { return escapeLocked && fullscreen(); }

  // The text field behind the picture: on a touch device a tap on the
  // picture focuses it and the system keyboard comes up. What it types
  // arrives here as input events instead of key events.
  function onBeforeInput(event) {
    var type = event.inputType || '';
    if (type === 'insertText' || type === 'insertReplacementText') {
      if (event.data) queueText(event.data);
    } else if (type === 'deleteContentBackward') {
      queueKey(namedKey('Backspace'));
    } else if (type === 'insertLineBreak' || type === 'insertParagraph') {
      queueKey(namedKey('Enter'));
    } else {
      return;  // a composition: its text comes at its end
    }
    startAudio();
    event.preventDefault();
    clearTyping();
  }

  function onCompositionEnd(event) {
    if (event.data) queueText(event.data);
    clearTyping();
  }

  function clearTyping() {
    // Left with a blank, so that a backspace on the system keyboard has
    // something to take away and reports itself.
    if (typing && typing.value !== ' ') typing.value = ' ';
  }

  function onKeyUp(event) {
    if (ended()) return;
    // The browser's menu bar opens as a lone Alt is let go.
    if (event.key === 'Alt' || event.key === 'AltGraph') event.preventDefault();
    if (event.key === 'Escape' && heldEscape) {
      var press = heldEscape;
      heldEscape = null;
      event.preventDefault();
      if (!press.repeated && escapeKeptByPage()) queueKey(namedKey('Escape'));
    }
  }

  function focusTyping() {
    if (typing && document.activeElement !== typing) {
      typing.focus({ preventScroll: true });
      clearTyping();
    }
  }

  function onPictureTap() {
    startAudio();
    focusTyping();
  }

  // Leaving the page (a reload, closing the tab) ends the lesson: the
  // browser asks first while one is going on.
  function onBeforeUnload(event) {
    if (!page.lessonStarted || ended() || setup.leaving) return;
    event.preventDefault();
    event.returnValue = '';
  }

  function pressFunctionKey(n) {
    startAudio();
    queueKey(namedKey('F' + n));
  }
