// The page's side of the game: options from the address, the canvas at device pixels with the
// safe area from CSS, the SVG art decoded before the game starts, saves kept in IndexedDB, sound
// and tilt unlocked by the first touch, and the control channel for scripts (window.mixcup).
(function () {
  'use strict';
  const canvas = document.getElementById('canvas');
  Module.canvas = canvas;

  // Only options that make sense for a page may come from its address.
  const allowed = { seed: true, ads: true, 'safe-area': true, demo: false };
  const args = [];
  new URLSearchParams(location.search).forEach((value, key) => {
    if (!(key in allowed)) return;
    args.push('--' + key);
    if (allowed[key]) args.push(value);
  });
  Module.arguments = args;

  let firstFrameResolve;
  const mixcup = {
    ready: new Promise((resolve) => { firstFrameResolve = resolve; }),
    firstFrameMs: null,
    startedMs: null,     // the game's code began
    artDecodedMs: null,  // every SVG decoded
    longWork: [],        // [start, ms] of the game's frames that took over 20 ms, the first 500
  };
  Module.onRuntimeInitialized = () => { mixcup.startedMs = performance.now(); };
  window.mixcup = mixcup;

  // ----- canvas and safe area -----
  const probe = document.createElement('div');
  probe.style.cssText = 'position:fixed;left:0;top:0;visibility:hidden;pointer-events:none;' +
    'padding:env(safe-area-inset-top) env(safe-area-inset-right) ' +
    'env(safe-area-inset-bottom) env(safe-area-inset-left)';
  document.body.appendChild(probe);
  let changed = false;
  const markChanged = () => { changed = true; };
  window.addEventListener('resize', markChanged);
  window.addEventListener('orientationchange', markChanged);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', markChanged);

  function viewport() {
    const dpr = window.devicePixelRatio || 1;
    const cssW = document.documentElement.clientWidth || window.innerWidth;
    const cssH = document.documentElement.clientHeight || window.innerHeight;
    return { dpr, width: Math.max(1, Math.round(cssW * dpr)),
             height: Math.max(1, Math.round(cssH * dpr)) };
  }
  Module.mixcupPage = {
    metrics() {
      const v = viewport();
      const s = getComputedStyle(probe);
      const px = (value) => Math.round((parseFloat(value) || 0) * v.dpr);
      return [v.width, v.height, px(s.paddingLeft), px(s.paddingTop), px(s.paddingRight),
              px(s.paddingBottom)];
    },
    takeChanged() { const was = changed; changed = false; return was; },
    // Before SDL makes its window the canvas's box must match its pixels, or SDL takes the
    // CSS size for the window size; afterwards the box is the viewport, the pixels stay.
    prepareCanvas(width, height) {
      canvas.style.width = width + 'px';
      canvas.style.height = height + 'px';
    },
    fitCanvas() {
      const v = viewport();
      canvas.style.width = (canvas.width / v.dpr) + 'px';
      canvas.style.height = (canvas.height / v.dpr) + 'px';
    },
    showProblem(text) {
      const loading = document.getElementById('loading');
      if (loading) loading.textContent = 'Mixcup cannot start: ' + text;
    },
    frameWork(ms) {
      if (ms > 20 && mixcup.longWork.length < 500) mixcup.longWork.push([performance.now() - ms, ms]);
    },
    firstFrame() {
      mixcup.firstFrameMs = performance.now();
      const loading = document.getElementById('loading');
      if (loading) loading.remove();
      firstFrameResolve();
    },
  };

  // ----- render targets -----
  // SDL checks the framebuffer each time it starts drawing into a texture, and the game draws
  // into one every frame. In a page that check is a round trip that waits until the GPU process
  // has done everything drawn so far, so each frame stalled on the last. A framebuffer found
  // complete with a texture stays complete with it (SDL never resizes a texture), so each
  // pairing is checked once.
  for (const GL of [self.WebGLRenderingContext, self.WebGL2RenderingContext]) {
    if (!GL) continue;
    const FRAMEBUFFER = 0x8D40, COMPLETE = 0x8CD5;
    const { bindFramebuffer, framebufferTexture2D, checkFramebufferStatus } = GL.prototype;
    const attached = new WeakMap();  // framebuffer: its colour texture
    const complete = new WeakMap();  // framebuffer: the textures it was found complete with
    GL.prototype.bindFramebuffer = function (target, framebuffer) {
      if (target === FRAMEBUFFER) this.mixcupFramebuffer = framebuffer;
      return bindFramebuffer.apply(this, arguments);
    };
    GL.prototype.framebufferTexture2D = function (target, attachment, textarget, texture) {
      if (target === FRAMEBUFFER && this.mixcupFramebuffer) attached.set(this.mixcupFramebuffer, texture);
      return framebufferTexture2D.apply(this, arguments);
    };
    GL.prototype.checkFramebufferStatus = function (target) {
      const fb = target === FRAMEBUFFER ? this.mixcupFramebuffer : null;
      const texture = fb && attached.get(fb);
      if (texture && complete.has(fb) && complete.get(fb).has(texture)) return COMPLETE;
      const status = checkFramebufferStatus.apply(this, arguments);
      if (texture && status === COMPLETE) {
        if (!complete.has(fb)) complete.set(fb, new WeakSet());
        complete.get(fb).add(texture);
      }
      return status;
    };
  }

  // ----- SVG art -----
  function parseLength(text) {
    if (!text) return NaN;
    const m = /^\s*([0-9.eE+-]+)\s*(px)?\s*$/.exec(text);
    return m ? parseFloat(m[1]) : NaN;
  }
  const images = [];
  const byPath = new Map();
  let drawCanvas = null;
  let drawContext = null;
  Module.mixcupArt = {
    done: false,
    decodeAll(root) {
      const files = [];
      (function walk(dir) {
        for (const name of FS.readdir(dir)) {
          if (name === '.' || name === '..') continue;
          const path = dir + '/' + name;
          if (FS.isDir(FS.stat(path).mode)) walk(path);
          else if (name.endsWith('.svg')) files.push(path);
        }
      })(root);
      const decoding = files.map((path) => this.decode(path).catch((e) => {
        console.warn('mixcup: ' + path + ' not decoded: ' + e);
      }));
      Promise.all(decoding).then(() => {
        this.done = true;
        mixcup.artDecodedMs = performance.now();
      });
    },
    decode(path) {
      const text = FS.readFile(path, { encoding: 'utf8' });
      const doc = new DOMParser().parseFromString(text, 'image/svg+xml');
      const svg = doc.documentElement;
      if (svg.nodeName !== 'svg') return Promise.reject(new Error('not an SVG document'));
      // The same intrinsic size as the native build: width/height, else the viewBox, else 64.
      let width = parseLength(svg.getAttribute('width'));
      let height = parseLength(svg.getAttribute('height'));
      const sized = width > 0 && height > 0;
      if (!sized) {
        const box = (svg.getAttribute('viewBox') || '').trim().split(/[\s,]+/).map(parseFloat);
        if (box.length === 4 && box[2] > 0 && box[3] > 0) [width, height] = [box[2], box[3]];
        else [width, height] = [64, 64];
        // An image needs a size of its own to be drawn to scale.
        svg.setAttribute('width', width);
        svg.setAttribute('height', height);
      }
      const source = sized ? text : new XMLSerializer().serializeToString(doc);
      const url = URL.createObjectURL(new Blob([source], { type: 'image/svg+xml' }));
      const img = new Image();
      img.src = url;
      return img.decode().then(() => {
        const id = images.length;
        images.push({ id, img, width, height });
        byPath.set(path, id);
      }, (e) => { URL.revokeObjectURL(url); throw e; });
    },
    find(path) {
      const id = byPath.get(path.replace(/\/+/g, '/'));
      return id === undefined ? null : images[id];
    },
    // Aspect kept and centred in width x height (or stretched over it), straight-alpha RGBA
    // into the game's memory.
    draw(id, width, height, stretch, out) {
      const art = images[id];
      if (!art) return false;
      if (!drawCanvas) {
        drawCanvas = new OffscreenCanvas(width, height);
        drawContext = drawCanvas.getContext('2d', { willReadFrequently: true });
      }
      if (drawCanvas.width !== width || drawCanvas.height !== height) {
        drawCanvas.width = width;
        drawCanvas.height = height;
      } else {
        drawContext.clearRect(0, 0, width, height);
      }
      const scale = Math.min(width / art.width, height / art.height);
      const w = stretch ? width : art.width * scale, h = stretch ? height : art.height * scale;
      drawContext.drawImage(art.img, (width - w) / 2, (height - h) / 2, w, h);
      HEAPU8.set(drawContext.getImageData(0, 0, width, height).data, out);
      return true;
    },
  };

  // ----- saves: the data folder lives in IndexedDB -----
  let syncing = false, again = false, queued = false, retries = 0, idleWaiters = [];
  // A write asks for a sync at the end of the game's current task, not inside it: a save batch's
  // journal lives only within the task, and a file listed and gone before it is stored fails the
  // whole sync. One that goes later still can: a failed sync is tried again.
  function syncSoon() {
    if (queued) return;
    queued = true;
    setTimeout(() => { queued = false; syncSaves(); }, 0);
  }
  function syncSaves() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) {
        if (retries < 3) {
          retries++;
          setTimeout(syncSaves, 100);
          return;
        }
        console.warn('mixcup: saves not stored: ' + err);
      }
      retries = 0;
      if (again) { again = false; syncSaves(); return; }
      if (queued) return;
      const waiters = idleWaiters;
      idleWaiters = [];
      waiters.forEach((w) => w());
    });
  }
  // Resolves once every save written so far is in IndexedDB.
  mixcup.saved = () => new Promise((resolve) => {
    if (!syncing && !queued && !retries) resolve(); else idleWaiters.push(resolve);
  });
  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    // The synthesized sounds are kept in IndexedDB with the saves (about 20 MB): read back
    // they cost one short frame, made again on the main thread they freeze play for seconds on
    // a phone at every start.
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('mixcup-saves');
    FS.syncfs(true, (err) => {
      if (err) console.warn('mixcup: saves not read: ' + err);
      removeRunDependency('mixcup-saves');
    });
    // Every save is written to a temporary file and renamed over the old one: store it then.
    const rename = FS.rename, unlink = FS.unlink;
    FS.rename = function (from, to) {
      const result = rename.apply(this, arguments);
      if (String(to).startsWith('/data/')) syncSoon();
      return result;
    };
    FS.unlink = function (path) {
      const result = unlink.apply(this, arguments);
      if (String(path).startsWith('/data/')) syncSoon();
      return result;
    };
  });
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden' && Module.calledRun) syncSaves();
  });

  // ----- sounds made by workers -----
  // A recording takes up to a second to synthesize: made on the page's thread it would freeze
  // the game. Effects and music have a worker each, so the first track is not kept waiting
  // behind the effects. A worker that cannot start or fails answers -2 for what it still owed,
  // and the game makes those itself.
  const synthWorkers = [];
  const synthMade = new Map();  // request id: WAV bytes, or null once its worker failed
  const synthOwed = new Map();  // request id: the worker making it
  let synthNext = 0;
  function synthWorker(kind) {
    if (synthWorkers[kind] !== undefined) return synthWorkers[kind];
    let worker = null;
    try {
      worker = new Worker('mixcup-synth.js');
      worker.onmessage = (e) => {
        synthMade.set(e.data.id, e.data.bytes);
        synthOwed.delete(e.data.id);
      };
      worker.onerror = (e) => {
        console.warn('mixcup: the sound worker failed (' + (e.message || 'no message') +
                     '); the game makes its sounds itself');
        synthWorkers[kind] = null;
        synthOwed.forEach((owner, id) => {  // (this emscripten mangles for-of destructuring)
          if (owner !== worker) return;
          synthMade.set(id, null);
          synthOwed.delete(id);
        });
        worker.terminate();
      };
    } catch (e) {
      console.warn('mixcup: no sound worker (' + e + '); the game makes its sounds itself');
      worker = null;
    }
    synthWorkers[kind] = worker;
    return worker;
  }
  Module.mixcupSynth = {
    request(kind, index) {
      const worker = synthWorker(kind);
      if (!worker) return -1;
      const id = synthNext++;
      synthOwed.set(id, worker);
      worker.postMessage({ id, kind, index });
      return id;
    },
    // The size in bytes once made; -1 while on its way, -2 when its worker failed.
    size(id) {
      if (!synthMade.has(id)) return synthOwed.has(id) ? -1 : -2;
      const bytes = synthMade.get(id);
      return bytes ? bytes.byteLength : -2;
    },
    take(id, out) {
      HEAPU8.set(new Uint8Array(synthMade.get(id)), out);
      synthMade.delete(id);
    },
  };

  // ----- the first touch unlocks sound and tilt -----
  let motionAsked = false;
  function listenToMotion() {
    window.addEventListener('devicemotion', (e) => {
      const g = e.accelerationIncludingGravity;
      if (!g || g.x === null || g.y === null || g.z === null || !Module.calledRun) return;
      Module.ccall('mixcup_motion', null, ['number', 'number', 'number'], [g.x, g.y, g.z]);
    });
  }
  function onGesture() {
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state !== 'running') audio.resume();
    if (motionAsked) return;
    motionAsked = true;
    if (typeof DeviceMotionEvent !== 'undefined' &&
        typeof DeviceMotionEvent.requestPermission === 'function') {
      DeviceMotionEvent.requestPermission().then((answer) => {
        if (answer === 'granted') listenToMotion();
      }, () => {});
    } else {
      listenToMotion();
    }
  }
  // Phones grant the user gesture on the end of a touch, desktops on the press.
  for (const type of ['touchend', 'pointerup', 'mousedown', 'keydown'])
    document.addEventListener(type, onGesture, true);
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  // ----- the control channel: one JSON line in, one answer line out -----
  const answers = [];
  Module.mixcupControl = {
    answer(line) {
      const resolve = answers.shift();
      if (resolve) resolve(line);
    },
  };
  mixcup.send = (line) => mixcup.ready.then(() => new Promise((resolve) => {
    answers.push(resolve);
    Module.ccall('mixcup_command', null, ['string'], [String(line)]);
  }));
})();
