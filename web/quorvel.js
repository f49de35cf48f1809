// The page of the web saver: it loads quorvel.wasm (the saver's own C++ core), runs one program
// per instance of it (the live preview, the full-screen saver, the options panel) and is that
// program's host: canvas, clock, localStorage, and the input it records for the core's event pump.
'use strict';

(() => {
  // The codes of platform/web/web_actions.h.
  const Action = {
    Click: 1, KeyDown: 2, MouseMove: 3, Close: 4,
    Scroll: 10, Change: 11, SetText: 12, Validate: 13, SetChecked: 14, Select: 15,
    ButtonClick: 16, OptionsClose: 17, AboutOk: 20, AboutClose: 21,
  };
  const Dialog = { Options: 0, About: 1 };
  const Unwind = { End: 0, Restart: 1 };
  // Asyncify's states and the room for the saved call stack of a waiting program.
  const Unwinding = 1;
  const Rewinding = 2;
  const SavedStackBytes = 256 * 1024;
  const PreviewWindow = 1;
  const ResizeSettleMs = 200;
  const StatsIntervalMs = 1000;
  const WasiBadDescriptor = 8;
  const LargestSeed = 4294967295;
  const LargestAlgorithm = 3;
  // The largest side of a surface in device pixels, as quorvel-render allows: it keeps every
  // coordinate well inside 16 bits and a surface's pixels within what the module can hold.
  const LargestSide = 8192;

  const encoder = new TextEncoder();
  const decoder = new TextDecoder();

  // One program of the saver in its own instance of the module. Its three waiting imports unwind
  // the module's stack to here; the program resumes on the next display frame, when its wait is
  // over or when input arrives, and is discarded once it has ended.
  class Program {
    constructor(module, commandLine, host) {
      this.module = module;
      this.commandLine = commandLine;
      this.host = host;
      this.inbox = [];
      this.running = false;
      this.ended = false;
      this.waiting = false;
      this.resumeHandle = 0;
      this.session = 0;
      this.ctx = null;
      // The ImageData over the module's frame, kept while it stays where it is.
      this.frame = null;
      // Cycles a resize abandoned so far.
      this.restarts = 0;
      // The export whose call stack the program waits in: rewinding calls it again.
      this.entry = 'quorvel_run';
    }

    async start(client, page) {
      this.instance = await WebAssembly.instantiate(this.module, this.imports());
      this.exports = this.instance.exports;
      this.exports._initialize();
      // Nothing runs yet: this is the top of the module's stack, where each new cycle starts.
      this.stackTop = this.exports.quorvel_stack_pointer();
      this.data = this.exports.quorvel_alloc(SavedStackBytes + 8);
      this.session = this.withString(this.commandLine, (ptr, len) =>
        this.exports.quorvel_create(ptr, len, client.width, client.height, page.width, page.height));
      // What was recorded while the instance was being made comes first.
      if (this.pendingSize) this.resize(this.pendingSize.width, this.pendingSize.height);
      this.deliverInbox();
      this.step(false);
    }

    // Hands the program a user action; it reaches the core from the next event pump.
    record(kind, control = 0, value = 0, text = null) {
      if (this.ended) return;
      this.inbox.push({ kind, control, value, text });
      if (!this.running && this.session) this.deliverInbox();
    }

    resize(width, height) {
      if (this.ended) return;
      if (this.session) this.exports.quorvel_resize(this.session, width, height);
      else this.pendingSize = { width, height };
    }

    pumps() {
      return this.ended || !this.session ? 0 : this.exports.quorvel_pumps(this.session);
    }

    // Closes the saver window, as a screen-saver host closes its preview.
    close() {
      this.record(Action.Close);
    }

    deliverInbox() {
      const e = this.exports;
      for (const a of this.inbox.splice(0)) {
        if (a.text === null) {
          e.quorvel_record(this.session, a.kind, a.control, a.value);
        } else {
          this.withString(a.text, (ptr, len) =>
            e.quorvel_record_text(this.session, a.kind, a.control, ptr, len));
        }
      }
      if (this.waiting) this.wake();
    }

    wake() {
      this.waiting = false;
      clearTimeout(this.resumeHandle);
      this.resumeHandle = setTimeout(() => this.step(true), 0);
    }

    // Runs the program from its start, or rewinds it to where it waited.
    step(rewind) {
      const e = this.exports;
      this.resumeHandle = 0;
      this.waiting = false;
      if (rewind) e.asyncify_start_rewind(this.data);
      this.running = true;
      try {
        for (;;) {
          e[this.entry](this.session);
          if (e.asyncify_get_state() !== Unwinding) {
            this.ended = true;  // Main set up no window
            break;
          }
          e.asyncify_stop_unwind();
          if (!this.restarting) break;
          // A resize abandoned the cycle: the saver window starts a new one from a fresh stack,
          // with the room the abandoned frames held on it given back.
          this.restarting = false;
          this.restarts += 1;
          e.quorvel_set_stack_pointer(this.stackTop);
          this.entry = 'quorvel_resume_restart';
        }
      } catch (err) {
        // A fault inside the module (a trap): the program cannot go on, so it ends here.
        console.error(err);
        this.ended = true;
      } finally {
        this.running = false;
      }
      if (this.ended) {
        this.inbox = [];
        this.host.ended(this);
        return;
      }
      // Input that came while the program ran ends its wait at once.
      const input = this.inbox.length > 0;
      if (input) this.deliverInbox();
      if (this.pending === 'frame') {
        requestAnimationFrame(() => this.step(true));
      } else {
        this.waiting = true;
        this.resumeHandle = setTimeout(() => this.step(true), input ? 0 : this.pending);
      }
    }

    // The waiting imports: on the way back in (rewinding) they simply return.
    suspend(pending) {
      const e = this.exports;
      if (e.asyncify_get_state() === Rewinding) {
        e.asyncify_stop_rewind();
        return;
      }
      this.pending = pending;
      const words = new Int32Array(e.memory.buffer, this.data, 2);
      words[0] = this.data + 8;
      words[1] = this.data + 8 + SavedStackBytes;
      e.asyncify_start_unwind(this.data);
    }

    // The module's frame as an image, made again only when the frame moved or the module's
    // memory grew (which gives it a new buffer).
    frameImage(ptr, width, height) {
      const buffer = this.exports.memory.buffer;
      const f = this.frame;
      if (f && f.buffer === buffer && f.ptr === ptr && f.width === width && f.height === height) {
        return f.image;
      }
      const pixels = new Uint8ClampedArray(buffer, ptr, width * height * 4);
      this.frame = { buffer, ptr, width, height, image: new ImageData(pixels, width, height) };
      return this.frame.image;
    }

    withString(text, use) {
      const bytes = encoder.encode(text);
      const ptr = this.exports.quorvel_alloc(Math.max(bytes.length, 1));
      new Uint8Array(this.exports.memory.buffer, ptr, bytes.length).set(bytes);
      try {
        return use(ptr, bytes.length);
      } finally {
        this.exports.quorvel_free(ptr);
      }
    }

    text(ptr, len) {
      return decoder.decode(new Uint8Array(this.exports.memory.buffer, ptr, len));
    }

    imports() {
      const day = () => {
        const now = new Date();
        const midnight = new Date(now.getFullYear(), now.getMonth(), now.getDate());
        return (now - midnight) / 1000;
      };
      return {
        env: {
          quorvel_yield: () => this.suspend('frame'),
          quorvel_wait: (ms) => this.suspend(Math.max(0, ms)),
          quorvel_unwind: (reason) => {
            if (reason === Unwind.Restart) this.restarting = true;
            else this.ended = true;
            this.suspend(null);
          },
          quorvel_now: () => performance.now(),
          quorvel_time_of_day: day,
          quorvel_present: (ptr, width, height, rects, count) => {
            const canvas = this.host.canvas;
            if (!canvas) return;
            if (canvas.width !== width || canvas.height !== height) {
              canvas.width = width;
              canvas.height = height;
              this.ctx = null;
            }
            // desynchronized: a canvas changed every frame goes to the screen without waiting
            // for the page's own frame, which saves the renderer a copy of it each frame.
            this.ctx = this.ctx || canvas.getContext('2d', { alpha: false, desynchronized: true });
            const image = this.frameImage(ptr, width, height);
            const words = new Int32Array(this.exports.memory.buffer, rects, count * 4);
            for (let i = 0; i < count * 4; i += 4) {
              this.ctx.putImageData(image, 0, 0, words[i], words[i + 1], words[i + 2], words[i + 3]);
            }
          },
          quorvel_cursor: (visible) => this.host.cursor && this.host.cursor(visible !== 0),
          quorvel_store_read: (keyPtr, keyLen, dst, capacity) => {
            const value = readStorage(this.text(keyPtr, keyLen));
            if (value === null) return -1;
            const bytes = encoder.encode(value);
            new Uint8Array(this.exports.memory.buffer, dst, capacity)
              .set(bytes.subarray(0, Math.min(capacity, bytes.length)));
            return bytes.length;
          },
          quorvel_store_write_all: (entries, count) => {
            const words = new Int32Array(this.exports.memory.buffer, entries, count * 4);
            const values = [];
            for (let i = 0; i < count * 4; i += 4) {
              values.push([this.text(words[i], words[i + 1]), this.text(words[i + 2], words[i + 3])]);
            }
            return writeStorage(values) ? 1 : 0;
          },
          quorvel_options_message: (titlePtr, titleLen, textPtr, textLen) =>
            this.host.showMessage(this.text(titlePtr, titleLen), this.text(textPtr, textLen)),
          quorvel_options_show: (ptr, len) =>
            this.host.showOptions(JSON.parse(this.text(ptr, len))),
          quorvel_about_show: (ptr, len, rgba, width, height) => {
            const pixels = new Uint8ClampedArray(
              this.exports.memory.buffer.slice(rgba, rgba + width * height * 4));
            this.host.showAbout(JSON.parse(this.text(ptr, len)), new ImageData(pixels, width, height));
          },
          quorvel_dialog_hide: (which) => this.host.hideDialog(which),
        },
        // The C library's streams are never used; they report a bad descriptor.
        wasi_snapshot_preview1: {
          fd_close: () => WasiBadDescriptor,
          fd_seek: () => WasiBadDescriptor,
          fd_write: () => WasiBadDescriptor,
        },
      };
    }
  }

  // localStorage may be switched off or full: a read then finds nothing, a write is refused.
  function readStorage(key) {
    try {
      return window.localStorage.getItem(key);
    } catch (err) {
      return null;
    }
  }

  // All of [key, text] or none: a refused write puts back what every key held before.
  function writeStorage(values) {
    const before = values.map(([key]) => [key, readStorage(key)]);
    try {
      for (const [key, text] of values) window.localStorage.setItem(key, text);
      return true;
    } catch (err) {
      try {
        for (const [key, text] of before) {
          if (text === null) window.localStorage.removeItem(key);
          else window.localStorage.setItem(key, text);
        }
      } catch (ignored) {
        // Storage switched off altogether: nothing was written either.
      }
      return false;
    }
  }

  // A CSS size in device pixels, both sides scaled down alike when one is over LargestSide: each
  // canvas pixel is one pixel of the display and the walls stay sharp, and a huge display gets a
  // surface the module can draw, stretched to cover it.
  function toDevicePixels(cssWidth, cssHeight) {
    const ratio = window.devicePixelRatio || 1;
    const width = cssWidth * ratio;
    const height = cssHeight * ratio;
    const scale = Math.min(1, LargestSide / Math.max(width, height, 1));
    return { width: Math.round(width * scale), height: Math.round(height * scale) };
  }

  // The size in canvas pixels of an element.
  function devicePixels(element) {
    const box = element.getBoundingClientRect();
    return toDevicePixels(box.width, box.height);
  }

  // For each pixel of a side of `target` pixels made from `source` (more) pixels: the first
  // source pixel it weighs and the weights, those of a tent as wide as two target pixels, so
  // that every source pixel counts, each in proportion to its distance, and the weights sum to 1.
  function reductionTaps(source, target) {
    const step = source / target;
    const taps = [];
    for (let t = 0; t < target; ++t) {
      const centre = (t + 0.5) * step;
      const first = Math.max(0, Math.floor(centre - step));
      const last = Math.min(source - 1, Math.ceil(centre + step));
      const weights = new Float32Array(last - first + 1);
      let sum = 0;
      for (let i = first; i <= last; ++i) {
        const w = Math.max(0, 1 - Math.abs(i + 0.5 - centre) / step);
        weights[i - first] = w;
        sum += w;
      }
      for (let k = 0; k < weights.length; ++k) weights[k] /= sum;
      taps.push({ first, weights });
    }
    return taps;
  }

  // The picture reduced to width x height (each no larger than the picture's), filtered across
  // the rows and then down the columns.
  function reducedImage(image, width, height) {
    const source = image.data;
    const across = reductionTaps(image.width, width);
    const down = reductionTaps(image.height, height);
    const rows = new Float32Array(width * image.height * 3);
    for (let y = 0; y < image.height; ++y) {
      const line = y * image.width;
      for (let x = 0; x < width; ++x) {
        const { first, weights } = across[x];
        let r = 0, g = 0, b = 0;
        for (let k = 0; k < weights.length; ++k) {
          const i = (line + first + k) * 4;
          r += weights[k] * source[i];
          g += weights[k] * source[i + 1];
          b += weights[k] * source[i + 2];
        }
        const o = (y * width + x) * 3;
        rows[o] = r;
        rows[o + 1] = g;
        rows[o + 2] = b;
      }
    }
    const out = new ImageData(width, height);
    for (let y = 0; y < height; ++y) {
      const { first, weights } = down[y];
      for (let x = 0; x < width; ++x) {
        let r = 0, g = 0, b = 0;
        for (let k = 0; k < weights.length; ++k) {
          const i = ((first + k) * width + x) * 3;
          r += weights[k] * rows[i];
          g += weights[k] * rows[i + 1];
          b += weights[k] * rows[i + 2];
        }
        const o = (y * width + x) * 4;
        out.data[o] = r;
        out.data[o + 1] = g;
        out.data[o + 2] = b;
        out.data[o + 3] = 255;
      }
    }
    return out;
  }

  const $ = (id) => document.getElementById(id);

  class Page {
    constructor(module) {
      this.module = module;
      this.preview = null;
      this.saver = null;
      this.options = null;
      this.shared = null;
      // The shared maze's picture at the size it was drawn, and what the canvas shows of it.
      this.sharedImage = null;
      this.sharedShown = null;
      this.resizeTimer = 0;
      this.query = new URLSearchParams(window.location.search);
      // ?wallpaper: the saver's cycle for a live-wallpaper host, which no input ends.
      this.wallpaper = this.query.has('wallpaper');
    }

    begin() {
      $('start-saver').addEventListener('click', () => this.startSaver());
      $('open-options').addEventListener('click', () => this.openOptions());
      this.bindSaverInput();
      this.bindDialogs();
      window.addEventListener('resize', () => {
        clearTimeout(this.resizeTimer);
        this.resizeTimer = setTimeout(() => this.resized(), ResizeSettleMs);
      });
      $('share').addEventListener('click', () => this.updateShareLink());
      const shared = this.sharedMaze();
      if (shared) {
        this.showShared(shared);
      } else if (this.query.has('saver') || this.wallpaper) {
        // ?saver: straight into the saver, for a web view that is itself the screen saver.
        this.startSaver();
      } else {
        this.showStart();
      }
    }

    // ?seed=S&algorithm=A&size=WxH: a seed from 0 to 4294967295, an optional algorithm from 0 to
    // 3 and the sender's surface in device pixels, each side 1 to LargestSide. A link without a
    // size (an older one) draws at the size of this page.
    sharedMaze() {
      const seedText = this.query.get('seed');
      if (seedText === null || !/^\d{1,10}$/.test(seedText)) return null;
      const seed = Number(seedText);
      const algorithmText = this.query.get('algorithm') || '0';
      if (seed > LargestSeed || !/^\d$/.test(algorithmText)) return null;
      const algorithm = Number(algorithmText);
      if (algorithm > LargestAlgorithm) return null;
      const sizeText = this.query.get('size');
      if (sizeText === null) return { seed, algorithm, size: null };
      const match = /^(\d{1,5})x(\d{1,5})$/.exec(sizeText);
      if (!match) return null;
      const size = { width: Number(match[1]), height: Number(match[2]) };
      const fits = (side) => side >= 1 && side <= LargestSide;
      if (!fits(size.width) || !fits(size.height)) return null;
      return { seed, algorithm, size };
    }

    // The link to a new maze as this screen would show it: the size of the shared view, which
    // covers the whole viewport. A page opened from a file has a file:/// address that opens on
    // this computer alone, so there the link names the page relative to itself, and the hint
    // shows it and says where it works.
    updateShareLink() {
      const size = toDevicePixels(window.innerWidth, window.innerHeight);
      const query = `?seed=${this.shareSeed}&algorithm=0&size=${size.width}x${size.height}`;
      if (window.location.protocol !== 'file:') {
        $('share').setAttribute('href', query);
        return;
      }
      const link = `${window.location.pathname.split('/').pop()}${query}`;
      $('share').setAttribute('href', link);
      const shown = document.createElement('code');
      shown.textContent = link;
      $('share-note').replaceChildren(': this page is opened from a file, so its link is written ' +
        'relative to the page, ', shown, '. It works where the page is served.');
    }

    showStart() {
      $('shared').hidden = true;
      $('saver').hidden = true;
      $('start').hidden = false;
      this.shareSeed = Math.floor(Math.random() * LargestSeed);
      this.updateShareLink();
      this.startPreview();
    }

    async startPreview() {
      if (this.preview) this.preview.close();
      const canvas = $('preview');
      const page = devicePixels(canvas);
      const program = new Program(this.module, `/p ${PreviewWindow}`, { canvas, ended: (p) => {
        if (this.preview === p) this.preview = null;
      } });
      this.preview = program;
      await program.start({ width: 0, height: 0 }, page);
    }

    stopPreview() {
      if (this.preview) this.preview.close();
      this.preview = null;
    }

    // The shared maze: one seeded cycle drawn by the headless renderer's code at the sender's
    // size (or this page's, for a link without one), scaled to fit the page.
    showShared(shared) {
      $('start').hidden = true;
      const view = $('shared');
      view.hidden = false;
      this.shared = shared;
      document.title = `Quorvel: maze ${shared.seed}, algorithm ${shared.algorithm}`;
      this.leaveShared = (event) => {
        if (event) event.preventDefault();
        view.removeEventListener('pointerdown', this.leaveShared);
        window.removeEventListener('keydown', this.leaveShared);
        this.shared = null;
        delete view.dataset.drawn;
        document.title = 'Quorvel';
        window.history.replaceState(null, '', window.location.pathname);
        this.showStart();
      };
      view.addEventListener('pointerdown', this.leaveShared);
      window.addEventListener('keydown', this.leaveShared);
      this.renderShared();
    }

    async renderShared() {
      const shared = this.shared;
      const view = $('shared');
      const size = shared.size || devicePixels(view);
      try {
        const image = this.sharedImage;
        if (!image || image.width !== size.width || image.height !== size.height ||
            view.dataset.drawn === undefined) {
          // An instance of its own that runs no program, so its imports are never called.
          const idle = new Program(this.module, '', {});
          const e = (await WebAssembly.instantiate(this.module, idle.imports())).exports;
          e._initialize();
          if (this.shared !== shared) return;
          const ptr = e.quorvel_render_seeded(size.width, size.height, shared.seed,
            shared.algorithm);
          if (ptr === 0) throw new Error(`no maze fits ${size.width} x ${size.height} pixels`);
          const pixels = new Uint8ClampedArray(e.memory.buffer, ptr, size.width * size.height * 4);
          this.sharedImage = new ImageData(pixels, size.width, size.height);
          this.sharedShown = null;
          // Beyond the picture the page carries on in its margin's colour.
          view.style.background = `rgb(${pixels[0]}, ${pixels[1]}, ${pixels[2]})`;
        }
      } catch (err) {
        // A maze that cannot be drawn here: the start screen rather than an empty page.
        console.error(err);
        if (this.shared === shared) this.leaveShared();
        return;
      }
      this.fitShared();
      view.dataset.drawn = `${size.width}x${size.height}`;
    }

    // Scales the picture to the largest size that fits the page whole. At the sender's size one
    // picture pixel is one display pixel, and larger each is a square of display pixels. Smaller,
    // the canvas holds the picture filtered down to the display's pixels: a browser's own scaling
    // samples a few pixels of each area, so thin walls would come and go in a moiré.
    fitShared() {
      const image = this.sharedImage;
      const box = $('shared').getBoundingClientRect();
      const ratio = window.devicePixelRatio || 1;
      const scale = Math.min((box.width * ratio) / image.width,
        (box.height * ratio) / image.height);
      const reduced = scale < 1;
      const width = reduced ? Math.max(1, Math.round(image.width * scale)) : image.width;
      const height = reduced ? Math.max(1, Math.round(image.height * scale)) : image.height;
      const canvas = $('shared-canvas');
      const shown = this.sharedShown;
      if (!shown || shown.image !== image || shown.width !== width || shown.height !== height) {
        canvas.width = width;
        canvas.height = height;
        canvas.getContext('2d', { alpha: false })
          .putImageData(reduced ? reducedImage(image, width, height) : image, 0, 0);
        this.sharedShown = { image, width, height };
      }
      canvas.style.width = `${(reduced ? width : image.width * scale) / ratio}px`;
      canvas.style.height = `${(reduced ? height : image.height * scale) / ratio}px`;
      canvas.style.imageRendering = reduced ? 'auto' : 'pixelated';
      $('shared').dataset.scale = String(scale);
    }

    async startSaver() {
      if (this.saver || this.saverStarting) return;
      this.saverStarting = true;
      this.stopPreview();
      const view = $('saver');
      $('start').hidden = true;
      view.hidden = false;
      view.style.cursor = '';
      this.enteredFullscreen = false;
      try {
        // A wallpaper stays where its host shows it.
        if (!this.wallpaper) {
          await view.requestFullscreen({ navigationUI: 'hide' });
          this.enteredFullscreen = true;
        }
      } catch (err) {
        // No full-screen mode here (or refused): the saver covers the page instead.
      }
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      const canvas = $('saver-canvas');
      const program = new Program(this.module, '/s', {
        canvas,
        cursor: (visible) => { view.style.cursor = visible ? '' : 'none'; },
        ended: () => this.saverEnded(),
      });
      this.saver = program;
      this.saverStarting = false;
      // The screen stays on while the saver runs, where the browser allows it; a wallpaper
      // leaves that to the system.
      this.wakeLock = null;
      if (navigator.wakeLock && !this.wallpaper) {
        navigator.wakeLock.request('screen').then((lock) => {
          if (this.saver === program) this.wakeLock = lock;
          else lock.release();
        }, () => {});
      }
      view.focus();
      await program.start(devicePixels(view), { width: 0, height: 0 });
      if (this.query.has('stats')) this.showStats(program);
    }

    // Steps per second: the saver pumps its events once per drawn step.
    showStats(program) {
      const out = $('stats');
      out.hidden = false;
      let last = program.pumps();
      let lastTime = performance.now();
      const timer = setInterval(() => {
        if (this.saver !== program) {
          clearInterval(timer);
          out.hidden = true;
          return;
        }
        const now = performance.now();
        const pumps = program.pumps();
        const rate = Math.round(((pumps - last) * 1000) / (now - lastTime));
        out.textContent = `${rate} steps/s`;
        out.dataset.rate = String(rate);
        last = pumps;
        lastTime = now;
      }, StatsIntervalMs);
    }

    saverEnded() {
      this.saver = null;
      if (this.wakeLock) this.wakeLock.release().catch(() => {});
      this.wakeLock = null;
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
      this.showStart();
      $('start-saver').focus();
    }

    bindSaverInput() {
      const view = $('saver');
      const record = (kind) => (event) => {
        if (!this.saver || this.wallpaper) return;
        event.preventDefault();
        this.saver.record(kind);
      };
      window.addEventListener('keydown', (event) => {
        if (this.saver) record(Action.KeyDown)(event);
      });
      view.addEventListener('pointerdown', record(Action.Click));
      // A turn of the wheel is a click, as on the desktop; the page must not scroll instead.
      view.addEventListener('wheel', record(Action.Click), { passive: false });
      view.addEventListener('pointermove', record(Action.MouseMove));
      view.addEventListener('contextmenu', (event) => event.preventDefault());
      // Leaving full screen by the browser's own means (Escape) closes the saver window.
      document.addEventListener('fullscreenchange', () => {
        if (this.saver && this.enteredFullscreen && !document.fullscreenElement) {
          this.saver.record(Action.Close);
        }
      });
    }

    resized() {
      if (this.shareSeed !== undefined && !$('start').hidden) this.updateShareLink();
      if (this.saver) {
        this.saver.resize(devicePixels($('saver')).width, devicePixels($('saver')).height);
      } else if (this.shared) {
        this.renderShared();
      } else if (this.preview) {
        this.preview.resize(devicePixels($('preview')).width, devicePixels($('preview')).height);
      }
    }

    async openOptions() {
      if (this.options) return;
      const program = new Program(this.module, '/c', {
        showOptions: (model) => this.showOptions(model),
        showMessage: (title, text) => this.showMessage(title, text),
        showAbout: (model, picture) => this.showAbout(model, picture),
        hideDialog: (which) => this.hideDialog(which),
        ended: () => {
          this.options = null;
          this.hideDialog(Dialog.About);
          this.hideDialog(Dialog.Options);
          this.startPreview();
          $('open-options').focus();
        },
      });
      this.options = program;
      await program.start({ width: 0, height: 0 }, { width: 0, height: 0 });
    }

    act(kind, control, value = 0, text = null) {
      if (this.options) this.options.record(kind, control, value, text);
    }

    bindDialogs() {
      const options = $('options');
      options.addEventListener('cancel', (event) => {
        event.preventDefault();
        if (this.cancelIndex !== undefined) this.act(Action.ButtonClick, this.cancelIndex);
      });
      $('options-close').addEventListener('click', () => this.act(Action.OptionsClose, 0));
      // The browser may close a dialog itself (a repeated Escape): that is its close box.
      options.addEventListener('close', () => {
        if (!this.hidingDialog) this.act(Action.OptionsClose, 0);
      });
      const about = $('about');
      // Enter and Escape both press the about box's only button.
      about.addEventListener('cancel', (event) => {
        event.preventDefault();
        this.act(Action.AboutOk, 0);
      });
      $('a-cmdOK').addEventListener('click', () => this.act(Action.AboutOk, 0));
      $('about-close').addEventListener('click', () => this.act(Action.AboutClose, 0));
      about.addEventListener('close', () => {
        if (!this.hidingDialog) this.act(Action.AboutClose, 0);
      });
    }

    // Builds the panel from the model's controls once, in their order, then refreshes it.
    showOptions(model) {
      const dialog = $('options');
      if (!this.optionElements) this.buildOptions(model);
      $('options-caption').textContent = model.caption;
      model.controls.forEach((c, index) => this.refreshControl(this.optionElements[index], c));
      if (!dialog.open) {
        dialog.showModal();
        const first = this.optionElements.find((el) => el.input);
        if (first) first.input.focus();
      }
    }

    buildOptions(model) {
      const form = $('options-form');
      form.textContent = '';
      const frames = {};
      let row = null;
      let buttons = null;
      const id = (name) => `o-${name}`;
      this.optionElements = model.controls.map((c, index) => {
        const el = { kind: c.kind };
        const parent = c.frame ? frames[c.frame] : form;
        switch (c.kind) {
          case 'frame': {
            const fieldset = document.createElement('fieldset');
            const legend = document.createElement('legend');
            fieldset.append(legend);
            fieldset.id = id(c.name);
            el.caption = legend;
            frames[c.name] = fieldset;
            form.append(fieldset);
            row = null;
            break;
          }
          case 'check':
          case 'option': {
            const label = document.createElement('label');
            label.className = c.kind;
            const input = document.createElement('input');
            input.type = c.kind === 'check' ? 'checkbox' : 'radio';
            input.name = c.kind === 'check' ? c.name : 'algorithm';
            input.id = id(c.name);
            const span = document.createElement('span');
            label.append(input, span);
            el.input = input;
            el.caption = span;
            input.addEventListener('change', () => {
              if (c.kind === 'check') this.act(Action.SetChecked, index, input.checked ? 1 : 0);
              else if (input.checked) this.act(Action.Select, index);
            });
            parent.append(label);
            row = null;
            break;
          }
          case 'label': {
            row = document.createElement('div');
            row.className = 'slider';
            const label = document.createElement('label');
            label.id = id(c.name);
            row.append(label);
            el.caption = label;
            parent.append(row);
            break;
          }
          case 'scroll': {
            const input = document.createElement('input');
            input.type = 'range';
            input.id = id(c.name);
            el.input = input;
            if (row) {
              const label = row.querySelector('label');
              label.htmlFor = input.id;
              input.setAttribute('aria-labelledby', label.id);
            }
            // A drag, the arrow keys and a click in the track all move the thumb.
            input.addEventListener('input', () => this.act(Action.Scroll, index, Number(input.value)));
            input.addEventListener('change', () => this.act(Action.Change, index, Number(input.value)));
            (row || parent).append(input);
            break;
          }
          case 'text': {
            const input = document.createElement('input');
            input.type = 'text';
            input.inputMode = 'numeric';
            input.size = 3;
            input.id = id(c.name);
            input.autocomplete = 'off';
            // The box has a label of its own, read out but not shown: the row's caption
            // already stands beside it, and names the slider.
            const label = document.createElement('label');
            label.className = 'unseen';
            label.htmlFor = input.id;
            el.label = label;
            el.rowCaption = row ? row.querySelector('label') : null;
            el.input = input;
            input.addEventListener('input', () => this.act(Action.SetText, index, 0, input.value));
            input.addEventListener('blur', () => this.act(Action.Validate, index));
            input.addEventListener('keydown', (event) => {
              if (event.key === 'Enter') {
                event.preventDefault();
                this.act(Action.Validate, index);
              }
            });
            (row || parent).append(label, input);
            break;
          }
          case 'button': {
            if (!buttons) {
              buttons = document.createElement('div');
              buttons.className = 'buttons';
              form.append(buttons);
            }
            const button = document.createElement('button');
            button.type = 'button';
            button.id = id(c.name);
            if (c.cancel) this.cancelIndex = index;
            el.input = button;
            el.caption = button;
            button.addEventListener('click', () => this.act(Action.ButtonClick, index));
            buttons.append(button);
            row = null;
            break;
          }
          default:
            break;
        }
        return el;
      });
    }

    refreshControl(el, c) {
      if (el.caption && el.kind !== 'text') el.caption.textContent = c.text;
      const input = el.input;
      if (!input) return;
      input.disabled = !c.enabled;
      if (el.kind === 'check') input.checked = c.checked;
      if (el.kind === 'option') input.checked = c.selected;
      if (el.kind === 'scroll') {
        input.min = String(c.min);
        input.max = String(c.max);
        input.step = String(c.step);
        if (input.value !== String(c.value)) input.value = String(c.value);
      }
      if (el.kind === 'text' && input.value !== c.text) input.value = c.text;
      if (el.label) {
        const caption = el.rowCaption ? el.rowCaption.textContent : c.name;
        el.label.textContent = `${caption}, as a number`;
      }
    }

    showMessage(title, text) {
      const box = $('options-message');
      box.hidden = text === '';
      $('options-message-title').textContent = title;
      $('options-message-text').textContent = text;
    }

    showAbout(model, picture) {
      const dialog = $('about');
      $('about-caption').textContent = model.caption;
      for (const [name, text] of Object.entries(model.texts)) {
        const el = $(`a-${name}`);
        if (el) el.textContent = text;
      }
      $('about-picture').getContext('2d').putImageData(picture, 0, 0);
      if (!dialog.open) dialog.showModal();
      $('a-cmdOK').focus({ preventScroll: true });
    }

    hideDialog(which) {
      const dialog = which === Dialog.About ? $('about') : $('options');
      this.hidingDialog = true;
      if (dialog.open) dialog.close();
      this.hidingDialog = false;
      if (which === Dialog.Options) this.optionElements = null;
    }
  }

  // The module: carried in the page itself as base64 by the single-file build (quorvel.html,
  // which runs from a file), fetched beside the page otherwise.
  async function loadModule() {
    const carried = document.getElementById('quorvel-wasm');
    if (carried) {
      const text = atob(carried.textContent.trim());
      const bytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
      return WebAssembly.compile(bytes);
    }
    try {
      return await WebAssembly.compileStreaming(fetch('quorvel.wasm'));
    } catch (err) {
      // A server that does not label .wasm as application/wasm: compile from the bytes instead.
      return WebAssembly.compile(await (await fetch('quorvel.wasm')).arrayBuffer());
    }
  }

  // The served site keeps its own files for later visits without a network; a page opened as a
  // file has nothing to keep.
  function keepSiteOffline() {
    const served = window.location.protocol === 'https:' || window.location.protocol === 'http:';
    if (!served || !navigator.serviceWorker || document.getElementById('quorvel-wasm')) return;
    navigator.serviceWorker.register('service-worker.js').catch((err) => {
      console.warn(`Quorvel will not start without a network: ${err.message}`);
    });
  }

  async function main() {
    const module = await loadModule();
    const page = new Page(module);
    window.quorvelPage = page;
    page.begin();
    keepSiteOffline();
  }

  const run = () => main().catch((err) => {
    // No WebAssembly here, or the module could not be loaded.
    const failure = $('failure');
    failure.textContent = `Quorvel cannot start in this browser: ${err.message}`;
    failure.hidden = false;
  });
  // The single-file page carries this script inline, ahead of the elements it uses.
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', run);
  else run();
})();
