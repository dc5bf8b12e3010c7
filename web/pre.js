// Lumeo Diru in the browser: where the game finds its files, lasting storage for its saves, the
// content that arrives after the first screen, and the page's side of pictures and GIF files.

// The game draws a frame again only where it changed, so the canvas keeps its pixels between
// frames (a software GL then shades a few thousand pixels for a tap instead of the whole page).
if (typeof document !== 'undefined' && Module.canvas && !Module.canvas.ldKeepsPixels) {
  var getContext = Module.canvas.getContext;
  Module.canvas.getContext = function (type, attributes) {
    if (/webgl/.test(type)) attributes = Object.assign({}, attributes, { preserveDrawingBuffer: true });
    return getContext.call(this, type, attributes);
  };
  Module.canvas.ldKeepsPixels = true;
}

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The game reads the same variables as on the desktop.
  var lang = (navigator.languages && navigator.languages[0]) || navigator.language || 'en';
  ENV.LANG = lang.replace(/-/g, '_') + '.UTF-8';
  ENV.LUMEODIRU_CONTENT_DIR = '/content';
  ENV.LUMEODIRU_DATA_DIR = '/persist';
  ENV.ICU_DATA = '/icu';
  // Saves live in the browser's IndexedDB, copied into memory before the game starts.
  FS.mkdir('/persist');
  FS.mount(IDBFS, {}, '/persist');
  addRunDependency('ld-persist');
  FS.syncfs(true, function (err) {
    if (err) console.warn('lumeodiru: the saved games could not be read from the browser storage', err);
    removeRunDependency('ld-persist');
  });
});

// Copies the saves back to IndexedDB: after every save, and when the page is hidden or left.
(function () {
  var busy = false, again = false;
  function flush() {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.warn('lumeodiru: the saved games could not be written to the browser storage', err);
      if (again) { again = false; flush(); }
    });
  }
  Module.ldFlushStorage = flush;
  if (typeof document === 'undefined') return;  // a worker thread of the threaded build
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') flush();
  });
  window.addEventListener('pagehide', flush);
})();

// A picture, a GIF or a share: the system's share sheet where the browser can share files and the
// game asked to share, else a download.
Module.ldOfferFile = function (name, bytes, share) {
  var type = /\.gif$/i.test(name) ? 'image/gif' : /\.png$/i.test(name) ? 'image/png' : 'text/plain';
  var file = new File([bytes], name, { type: type });
  function download() {
    var url = URL.createObjectURL(file);
    var a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
  }
  if (share && navigator.canShare && navigator.canShare({ files: [file] })) {
    navigator.share({ files: [file] }).catch(download);
  } else {
    download();
  }
  if (Module.ldOnFileOffered) Module.ldOnFileOffered(name, bytes.length);
};

// The rest of the content (every item's pictures, music, the other scripts' fonts) is fetched once
// the game runs; the page loaded what the first screens need before it started. The game knows
// which files are still on their way (web/arriving.txt) and shows an item whose pictures are not
// in yet as soon as they are. A package whose download fails is asked for again, a little later
// each time, so that nothing stays missing while the page is open.
Module.monitorRunDependencies = function (left) {
  if (left === 0 && Module.calledRun && Module.ldLaterStarted) Module.ccall('ld_web_content_arrived', null, [], []);
};
(function () {
  var fetched = {};
  // The package's own script takes its data from here rather than downloading it again.
  Module.getPreloadedPackage = function (name) {
    var data = fetched[name];
    delete fetched[name];
    return data || null;
  };
  function load(script, wait) {
    var data = script.replace(/\.js$/, '.data');
    fetch(data).then(function (response) {
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      return response.arrayBuffer();
    }).then(function (bytes) {
      fetched[data] = bytes;
      var s = document.createElement('script');
      s.src = script;
      s.onerror = function () { delete fetched[data]; retry(script, wait); };
      document.body.appendChild(s);
    }).catch(function (err) {
      console.warn('lumeodiru: ' + data + ' did not arrive (' + err + '); trying again');
      retry(script, wait);
    });
  }
  function retry(script, wait) {
    setTimeout(function () { load(script, Math.min(2 * wait, 30000)); }, wait);
  }
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    Module.ldLaterStarted = true;
    (Module.ldLaterPackages || []).forEach(function (script) { load(script, 1000); });
  });
})();

// The browser's back (its button, or the back gesture on a tablet) is the game's back key, as
// Escape is: the page keeps one history entry of its own to catch it.
Module.postRun.push(function () {
  history.pushState({ lumeodiru: true }, '');
  window.addEventListener('popstate', function () {
    history.pushState({ lumeodiru: true }, '');
    ['keydown', 'keyup'].forEach(function (type) {
      window.dispatchEvent(new KeyboardEvent(type, { key: 'Escape', code: 'Escape', bubbles: true }));
    });
  });
});
