// The part of Playwright's page the browser tests use, over any engine's
// driver, so that one test body runs in Chromium, Firefox and WebKit.
// Chromium keeps Playwright itself; the Firefox and WebKit drivers
// (engine_firefox.mjs, engine_webkit.mjs) give this page a few primitives:
//   evaluate(source, args)  runs `(source)(...args)` in the page, awaited
//   click(x, y), move(x, y)  real pointer input at viewport coordinates
//   press(modifiers, key), type(text)  real key input, Playwright's key names
//   screenshot(clip)       a PNG of the viewport, or of the clip in it
//   setViewport(w, h), goto(url), close()
// Locators resolve in the page as Playwright's do: lazily, each action
// waiting until its element is there, visible, still and not covered.
import {readFileSync} from 'node:fs';

const kTimeout = 15000;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Finds a locator's element in the page: its selector, then the innermost
// elements of exactly its text when it has one, then its index.
const kResolve = `(query) => {
  let found = [...document.querySelectorAll(query.selector)];
  if (query.text !== null) {
    found = found.flatMap((e) => [e, ...e.querySelectorAll('*')]).filter(
        (e) => e.textContent.trim() === query.text &&
            ![...e.children].some((c) => c.textContent.trim() === query.text));
  }
  return found[query.index < 0 ? found.length + query.index : query.index] || null;
}`;

// Where an action's element stands once it is ready: visible, in view,
// the same box for two frames and hit at its centre by elementFromPoint.
const kActionPoint = `async (query) => {
  const element = (${kResolve})(query);
  if (!element || !element.isConnected) return {why: 'no element'};
  if (!element.checkVisibility({checkOpacity: true, checkVisibilityCSS: true})) {
    return {why: 'not visible'};
  }
  const frame = () => new Promise((r) => requestAnimationFrame(() => r()));
  let box = element.getBoundingClientRect();
  if (box.width === 0 || box.height === 0) return {why: 'empty box'};
  if (box.top < 0 || box.left < 0 || box.bottom > innerHeight || box.right > innerWidth) {
    element.scrollIntoView({block: 'center', inline: 'center'});
  }
  await frame();
  const first = element.getBoundingClientRect();
  await frame();
  box = element.getBoundingClientRect();
  if (['top', 'left', 'width', 'height'].some((k) => Math.abs(first[k] - box[k]) > 0.5)) {
    return {why: 'moving'};
  }
  const x = box.left + box.width / 2;
  const y = box.top + box.height / 2;
  const hit = document.elementFromPoint(x, y);
  if (!hit || !(hit === element || element.contains(hit))) {
    return {why: 'covered by ' + (hit ? hit.id || hit.className || hit.tagName : 'nothing')};
  }
  return {x, y};
}`;

const kEvaluateOn = `async (query, source, arg) => {
  const element = (${kResolve})(query);
  if (!element) throw new Error('no element matches ' + query.selector);
  return (0, eval)('(' + source + ')')(element, arg);
}`;

// Whether fn(arg) is truthy, judged in the page, and its value if plain.
const kTruthy = `async (source, arg) => {
  const value = await (0, eval)('(' + source + ')')(arg);
  if (!value) return {ok: false};
  return {ok: true, value: value instanceof Node ? null : value};
}`;

function sourceOf(fn) {
  return typeof fn === 'function' ? fn.toString() : `() => (${fn})`;
}

class Locator {
  constructor(page, selector, index = 0, text = null) {
    this.page = page;
    this.query = {selector, index, text};
  }

  nth(index) {
    return new Locator(this.page, this.query.selector, index, this.query.text);
  }

  first() {
    return this.nth(0);
  }

  last() {
    return this.nth(-1);
  }

  getByText(text, {exact = false} = {}) {
    if (!exact) throw new Error('only getByText(text, {exact: true}) is supported here');
    return new Locator(this.page, this.query.selector, 0, text);
  }

  // Waits until the element exists, then runs fn(element, arg) in the page.
  async evaluate(fn, arg) {
    await this.page.waitForFunction(`(${kResolve})(${JSON.stringify(this.query)}) !== null`);
    return this.page.driver.evaluate(kEvaluateOn, [this.query, sourceOf(fn), arg]);
  }

  async actionPoint() {
    const deadline = Date.now() + kTimeout;
    let last;
    for (;;) {
      last = await this.page.driver.evaluate(kActionPoint, [this.query]);
      if (last.x !== undefined) return last;
      if (Date.now() > deadline) break;
      await sleep(50);
    }
    throw new Error(`${this.describe()} is not ready for input after ${kTimeout} ms: ${last.why}`);
  }

  describe() {
    const {selector, index, text} = this.query;
    return `${selector}${text === null ? '' : ` "${text}"`}[${index}]`;
  }

  async click() {
    const {x, y} = await this.actionPoint();
    await this.page.driver.click(x, y);
  }

  async hover() {
    const {x, y} = await this.actionPoint();
    await this.page.driver.move(x, y);
  }

  focus() {
    return this.evaluate((e) => e.focus());
  }

  // How many elements the selector matches now (a text filter aside).
  count() {
    return this.page.driver.evaluate(
        'async (selector) => document.querySelectorAll(selector).length', [this.query.selector]);
  }

  // Whether the element is there now and takes room on the page, as
  // Playwright's isVisible() tells it.
  isVisible() {
    return this.page.driver.evaluate(
        `async (query) => {
          const e = (${kResolve})(query);
          if (!e) return false;
          const box = e.getBoundingClientRect();
          return box.width > 0 && box.height > 0 && getComputedStyle(e).visibility !== 'hidden';
        }`,
        [this.query]);
  }

  getAttribute(name) {
    return this.evaluate((e, n) => e.getAttribute(n), name);
  }

  textContent() {
    return this.evaluate((e) => e.textContent);
  }

  inputValue() {
    return this.evaluate((e) => e.value);
  }

  boundingBox() {
    return this.evaluate((e) => {
      const b = e.getBoundingClientRect();
      return {x: b.x, y: b.y, width: b.width, height: b.height};
    });
  }

  async screenshot() {
    const clip = await this.evaluate((e) => {
      e.scrollIntoView({block: 'nearest', inline: 'nearest'});
      const b = e.getBoundingClientRect();
      return {x: b.x, y: b.y, width: b.width, height: b.height};
    });
    return this.page.driver.screenshot(clip);
  }
}

class Keyboard {
  constructor(driver) {
    this.driver = driver;
  }

  // Playwright's names: "Tab", "Shift+Tab", "Control+m", "Space", "K".
  press(combination) {
    const parts = combination.split('+');
    const key = parts.pop();
    return this.driver.press(parts, key);
  }

  type(text) {
    return this.driver.type(text);
  }
}

export class EnginePage {
  constructor(driver) {
    this.driver = driver;
    this.keyboard = new Keyboard(driver);
  }

  goto(url) {
    return this.driver.goto(url);
  }

  evaluate(fn, arg) {
    return this.driver.evaluate(sourceOf(fn), [arg]);
  }

  locator(selector) {
    return new Locator(this, selector);
  }

  // Polls fn(arg) in the page until it returns a truthy value; returns a
  // handle of it, as Playwright does (an element's handle holds null here:
  // only plain values cross).
  async waitForFunction(fn, arg, {timeout = kTimeout, polling = 50} = {}) {
    const source = sourceOf(fn);
    const deadline = Date.now() + timeout;
    for (;;) {
      const found = await this.driver.evaluate(kTruthy, [source, arg]);
      if (found.ok) return {jsonValue: async () => found.value};
      if (Date.now() > deadline) {
        throw new Error(`waitForFunction: ${timeout} ms exceeded waiting for ${source}`);
      }
      await sleep(polling);
    }
  }

  waitForTimeout(ms) {
    return sleep(ms);
  }

  setViewportSize({width, height}) {
    return this.driver.setViewport(width, height);
  }

  screenshot({clip} = {}) {
    return this.driver.screenshot(clip);
  }

  // Runs a script file in the page, as a script element of its text.
  addScriptTag({path}) {
    return this.evaluate((code) => {
      const script = document.createElement('script');
      script.textContent = code;
      document.head.append(script);
    }, readFileSync(path, 'utf8'));
  }

  close() {
    return this.driver.close();
  }
}

// Playwright's default window, which the tests' figures assume.
export const kDefaultViewport = {
  width: 1280,
  height: 720
};

// newContext options the other engines' drivers cannot honour are refused
// rather than ignored, so that a test never passes on a setting it did not get.
export function checkContextOptions(options, engine) {
  for (const [name, value] of Object.entries(options)) {
    if (name === 'viewport') continue;
    if (name === 'reducedMotion' && value === 'no-preference') continue;
    throw new Error(`${engine}: the browser context option ${name}=${value} is not supported`);
  }
}
