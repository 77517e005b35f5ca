// Firefox ESR through puppeteer-core over WebDriver BiDi, behind the page
// of engine_page.mjs. Each browser context is one of Firefox's own
// (separate storage), like a Playwright context. Firefox's own screenshots
// (headless or not) leave every backdrop filter out, which its screen
// draws; so it runs in a window on an Xvfb server and pictures are taken
// of that screen.
import {createWriteStream} from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

import {checkContextOptions, EnginePage, kDefaultViewport} from './engine_page.mjs';
import {grabScreen, startXvfb} from './xvfb.mjs';

export const kFirefox = '/usr/bin/firefox-esr';

const kPrefs = {
  // Media plays without a gesture, as the tests' pages start it by script too.
  'media.autoplay.default': 0,
  'media.autoplay.blocking_policy': 0,
  // There is no sound device here: without one Firefox sets the element's
  // error and stalls its clock; cubeb's mock context plays in time, silently.
  'media.cubeb.force_mock_context': true,
  'browser.shell.checkDefaultBrowser': false,
  'datareporting.policy.dataSubmissionEnabled': false,
  'toolkit.telemetry.reportingpolicy.firstRun': false,
};

// Puppeteer's names are Playwright's, but for the modifiers.
const kModifiers = {
  Control: 'Control',
  Shift: 'Shift',
  Alt: 'Alt',
  Meta: 'Meta'
};

class FirefoxDriver {
  constructor(page, display) {
    this.page = page;
    this.display = display;
  }

  goto(url) {
    return this.page.goto(url, {waitUntil: 'domcontentloaded'});
  }

  evaluate(source, args) {
    return this.page.evaluate((source, args) => (0, eval)(`(${source})`)(...args), source, args);
  }

  click(x, y) {
    return this.page.mouse.click(x, y);
  }

  move(x, y) {
    return this.page.mouse.move(x, y);
  }

  async press(modifiers, key) {
    const mods = modifiers.map((m) => {
      if (!kModifiers[m]) throw new Error(`unknown modifier ${m}`);
      return kModifiers[m];
    });
    for (const m of mods) await this.page.keyboard.down(m);
    await this.page.keyboard.press(key);
    for (const m of mods.reverse()) await this.page.keyboard.up(m);
  }

  type(text) {
    return this.page.keyboard.type(text);
  }

  // The viewport's place on the screen, once two frames have been drawn.
  async screenshot(clip) {
    const at = await this.page.evaluate(() => new Promise((resolve) => {
                                          requestAnimationFrame(
                                              () => requestAnimationFrame(() => resolve({
                                                                            x: mozInnerScreenX,
                                                                            y: mozInnerScreenY,
                                                                            width: innerWidth,
                                                                            height: innerHeight,
                                                                          })));
                                        }));
    const area = clip || {x: 0, y: 0, width: at.width, height: at.height};
    return grabScreen(this.display, {
      x: Math.round(at.x + area.x),
      y: Math.round(at.y + area.y),
      width: Math.round(area.width),
      height: Math.round(area.height),
    });
  }

  // Until the page has laid itself out at the new size and drawn it.
  async setViewport(width, height) {
    await this.page.setViewport({width, height});
    await this.page.waitForFunction(
        (w, h) => innerWidth === w && innerHeight === h, {polling: 'raf'}, width, height);
    await this.page.evaluate(
        () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r()))));
  }

  close() {
    return this.page.close();
  }
}

class FirefoxContext {
  constructor(context, options, display) {
    this.context = context;
    this.display = display;
    this.viewport = options.viewport || kDefaultViewport;
  }

  async newPage() {
    const page = await this.context.newPage();
    await page.setViewport(this.viewport);
    return new EnginePage(new FirefoxDriver(page, this.display));
  }

  close() {
    return this.context.close();
  }
}

class FirefoxBrowser {
  constructor(browser, display, stop) {
    this.browser = browser;
    this.display = display;
    this.stop = stop;
  }

  async newContext(options = {}) {
    checkContextOptions(options, 'firefox');
    return new FirefoxContext(await this.browser.createBrowserContext(), options, this.display);
  }

  // A page in a context of its own, which goes with it.
  async newPage(options) {
    const context = await this.newContext(options);
    const page = await context.newPage();
    const close = page.close.bind(page);
    page.close = async () => {
      await close();
      await context.close();
    };
    return page;
  }

  async close() {
    try {
      await this.browser.close();
    } finally {
      this.stop();
    }
  }
}

// logDir keeps the X server's output.
export async function launchFirefox(logDir) {
  const log = createWriteStream(path.join(logDir, 'firefox.log'));
  await new Promise((resolve) => log.on('open', resolve));
  const {xvfb, display} = await startXvfb(log);
  try {
    const browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: kFirefox,
      headless: false,
      // A window as large as the screen holds every viewport the tests set.
      args: ['--width=2600', '--height=1600'],
      env: {...process.env, DISPLAY: display, WAYLAND_DISPLAY: ''},
      extraPrefsFirefox: kPrefs,
    });
    return new FirefoxBrowser(browser, display, () => xvfb.kill());
  } catch (error) {
    xvfb.kill();
    throw error;
  }
}
