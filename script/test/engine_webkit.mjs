// WebKitGTK through its WebKitWebDriver and MiniBrowser, driven by
// selenium-webdriver, behind the page of engine_page.mjs. MiniBrowser has
// a window of its own, so it runs on an Xvfb server that this starts; one
// session (one window) serves a whole test file, one page at a time.
import {spawn} from 'node:child_process';
import {createWriteStream} from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import {Builder, Key, Origin} from 'selenium-webdriver';

import {checkContextOptions, EnginePage, kDefaultViewport} from './engine_page.mjs';
import {focusWindow, startXvfb} from './xvfb.mjs';

export const kWebKitDriver = '/usr/bin/WebKitWebDriver';
export const kMiniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

const kKeys = {
  Tab: Key.TAB,
  Enter: Key.ENTER,
  Escape: Key.ESCAPE,
  Space: ' ',
  Backspace: Key.BACK_SPACE,
  Delete: Key.DELETE,
  ArrowLeft: Key.ARROW_LEFT,
  ArrowRight: Key.ARROW_RIGHT,
  ArrowUp: Key.ARROW_UP,
  ArrowDown: Key.ARROW_DOWN,
  Home: Key.HOME,
  End: Key.END,
  PageUp: Key.PAGE_UP,
  PageDown: Key.PAGE_DOWN,
  Shift: Key.SHIFT,
  Control: Key.CONTROL,
  Alt: Key.ALT,
  Meta: Key.META,
};

function keyOf(name) {
  if (kKeys[name]) return kKeys[name];
  if ([...name].length === 1) return name;
  throw new Error(`webkit: unknown key ${name}`);
}

// Runs `(source)(...args)` in a synchronous script and hands back its value
// or its error; a promise is left to settle in a slot of the window, read
// by further scripts, which never block the driver. The driver turns
// undefined into null.
const kStart = `const [source, args, slot] = arguments;
const settled = (value) => ({value: value === undefined ? null : value});
const failed = (error) => ({error: String((error && error.stack) || error)});
try {
  const value = (0, eval)('(' + source + ')')(...args);
  if (!value || typeof value.then !== 'function') return settled(value);
  const slots = window.__engineSlots || (window.__engineSlots = {});
  slots[slot] = {pending: true};
  value.then((v) => slots[slot] = settled(v), (e) => slots[slot] = failed(e));
  return {pending: true};
} catch (error) {
  return failed(error);
}`;
const kRead = `const slots = window.__engineSlots;
const result = slots && slots[arguments[0]];
if (!result) return {error: 'the page was left before the script settled'};
if (!result.pending) delete slots[arguments[0]];
return result;`;
let slots = 0;

// One page: a window of the session, which the driver is switched to
// before each command.
class WebKitDriver {
  constructor(session, handle) {
    this.session = session;
    this.driver = session.driver;
    this.handle = handle;
  }

  async use() {
    if (this.session.current === this.handle) return;
    await this.driver.switchTo().window(this.handle);
    this.session.current = this.handle;
  }

  // The driver is told not to wait for loads (with a waiting strategy its
  // scripts now and then never answered after a load); this waits for the
  // new document's DOMContentLoaded, as Playwright's goto is asked to.
  async goto(url) {
    await this.use();
    await this.driver.get(url);
    const want = new URL(url).href;
    const deadline = Date.now() + 30000;
    for (;;) {
      try {
        const at = await this.driver.executeScript(
            'return document.readyState === "loading" ? null : location.href');
        if (at === want) return;
      } catch (error) {
        // The old document is gone and the new one is not there yet.
        if (error.name !== 'NoSuchFrameError' && error.name !== 'JavascriptError') throw error;
      }
      if (Date.now() > deadline) throw new Error(`webkit: ${url} did not load within 30 s`);
      await new Promise((r) => setTimeout(r, 20));
    }
  }

  async evaluate(source, args) {
    await this.use();
    const slot = ++slots;
    let result = await this.driver.executeScript(kStart, source, args, slot);
    while (result.pending) {
      await new Promise((r) => setTimeout(r, 10));
      result = await this.driver.executeScript(kRead, slot);
    }
    if (result.error) throw new Error(`in the page: ${result.error}`);
    return result.value;
  }

  async click(x, y) {
    await this.use();
    await this.driver.actions()
        .move({x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT})
        .click()
        .perform();
  }

  async move(x, y) {
    await this.use();
    await this.driver.actions()
        .move({x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT})
        .perform();
  }

  async press(modifiers, key) {
    await this.use();
    let actions = this.driver.actions();
    for (const m of modifiers) actions = actions.keyDown(keyOf(m));
    actions = actions.keyDown(keyOf(key)).keyUp(keyOf(key));
    for (const m of [...modifiers].reverse()) actions = actions.keyUp(keyOf(m));
    await actions.perform();
  }

  async type(text) {
    for (const c of text) await this.press([], c === ' ' ? 'Space' : c);
  }

  // The driver takes the viewport as last drawn, which may be a frame behind
  // the page: two frames are let through first. A clip is cut out in the
  // page.
  async screenshot(clip) {
    await this.evaluate(
        () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r()))),
        []);
    await this.use();
    const data = await this.driver.takeScreenshot();
    if (!clip) return Buffer.from(data, 'base64');
    const cut = await this.evaluate(async (data, clip) => {
      const image = new Image();
      image.src = `data:image/png;base64,${data}`;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = Math.round(clip.width);
      canvas.height = Math.round(clip.height);
      canvas.getContext('2d').drawImage(
          image, Math.round(clip.x), Math.round(clip.y), canvas.width, canvas.height, 0, 0,
          canvas.width, canvas.height);
      return canvas.toDataURL('image/png').split(',')[1];
    }, [data, clip]);
    return Buffer.from(cut, 'base64');
  }

  async setViewport(width, height) {
    await this.use();
    const window = this.driver.manage().window();
    const chrome = this.session.chrome;  // the window's size less the viewport's
    await window.setRect({width: width + chrome.width, height: height + chrome.height});
    const inner = await this.evaluate(() => [innerWidth, innerHeight], []);
    if (inner[0] !== width || inner[1] !== height) {
      // The first time the window's frame is learnt.
      const learnt = {
        width: chrome.width + width - inner[0],
        height: chrome.height + height - inner[1]
      };
      this.session.chrome = learnt;
      await window.setRect({width: width + learnt.width, height: height + learnt.height});
    }
    // The page's own answer to the resize, as a resized viewport gets.
    await this.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())), []);
  }

  // The storage goes with a page, as a new context would have none; what
  // the page saves as it goes (the player remembers its track on pagehide)
  // is dropped. The session's first window, the one that has the keyboard,
  // stays on a blank page for the next; any other is closed.
  async close() {
    await this.evaluate(() => {
      try {
        localStorage.clear();
        sessionStorage.clear();
        Storage.prototype.setItem = () => {};
      } catch {
        // about:blank has no storage.
      }
    }, []);
    const session = this.session;
    session.pages.delete(this);
    if (this.handle === session.first) {
      session.spare = this.handle;
      await this.driver.get('about:blank');
      return;
    }
    await this.driver.close();
    session.current = null;
  }
}

// Pages as Playwright's contexts and pages: each page a window of the one
// session (they share the engine's storage, which each page's close
// clears).
class WebKitBrowser {
  constructor(driver, firstWindow, stop) {
    this.session = {
      driver,
      first: firstWindow,
      current: firstWindow,
      spare: firstWindow,
      pages: new Set(),
      chrome: {width: 0, height: 0},
    };
    this.stop = stop;
  }

  async openPage(viewport) {
    const session = this.session;
    let handle = session.spare;
    session.spare = null;
    if (!handle) {
      await session.driver.switchTo().newWindow('window');
      handle = await session.driver.getWindowHandle();
      session.current = handle;
    }
    const driver = new WebKitDriver(session, handle);
    session.pages.add(driver);
    await driver.setViewport(viewport.width, viewport.height);
    const page = new EnginePage(driver);
    let closed = false;
    page.close = async () => {
      if (closed) return;
      closed = true;
      await driver.close();
    };
    return page;
  }

  async newContext(options = {}) {
    checkContextOptions(options, 'webkit');
    const browser = this;
    const pages = [];
    return {
      async newPage() {
        const page = await browser.openPage(options.viewport || kDefaultViewport);
        pages.push(page);
        return page;
      },
      async close() {
        for (const page of pages) await page.close();
      },
    };
  }

  async newPage(options) {
    return (await this.newContext(options)).newPage();
  }

  close() {
    return this.stop();
  }
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function waitForDriver(url, driverProcess) {
  let exited = null;
  driverProcess.on('exit', (code) => exited = code);
  for (let i = 0; i < 200; i++) {
    if (exited !== null) throw new Error(`WebKitWebDriver ended with status ${exited}`);
    try {
      if ((await fetch(`${url}/status`)).ok) return;
    } catch {
      // Not listening yet.
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error('WebKitWebDriver did not answer within 10 s');
}

// logDir keeps the X server's and the driver's output (GStreamer's and
// ALSA's complaints about the missing sound card among them).
export async function launchWebKit(logDir) {
  const log = createWriteStream(path.join(logDir, 'webkit.log'));
  await new Promise((resolve) => log.on('open', resolve));
  const {xvfb, display} = await startXvfb(log);
  const port = await freePort();
  const env = {...process.env, DISPLAY: display};
  delete env.WAYLAND_DISPLAY;
  const driverProcess =
      spawn(kWebKitDriver, [`--port=${port}`], {env, stdio: ['ignore', log, log]});
  const url = `http://127.0.0.1:${port}`;
  const stopAll = () => {
    driverProcess.kill();
    xvfb.kill();
  };
  try {
    await waitForDriver(url, driverProcess);
    const driver = await new Builder()
                       .usingServer(url)
                       .withCapabilities({
                         browserName: 'MiniBrowser',
                         pageLoadStrategy: 'none',
                         'webkitgtk:browserOptions': {
                           binary: kMiniBrowser,
                           args: ['--automation', '--autoplay-policy=allow'],
                         },
                       })
                       .build();
    await driver.manage().setTimeouts({script: 60000, pageLoad: 60000});
    // Without a window manager the window under the pointer has the
    // keyboard, and none is under it (see xvfb.mjs); a window that is not
    // focused never shows :focus-visible. The first window is given it.
    await focusWindow(display, 'MiniBrowser');
    return new WebKitBrowser(driver, await driver.getWindowHandle(), async () => {
      try {
        await driver.quit();
      } finally {
        stopAll();
      }
    });
  } catch (error) {
    stopAll();
    throw error;
  }
}
