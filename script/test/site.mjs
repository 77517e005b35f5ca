// Published pages for the browser tests and the benchmark, made the way a
// user makes them: `lumora new`, `lumora track add`, `lumora set`, then
// `lumora publish` into a folder of its own (index.html, style.css, the
// script and the copied media).
import {execFileSync} from 'node:child_process';
import {existsSync, readFileSync, writeFileSync} from 'node:fs';
import path from 'node:path';

import {repoRoot, tempDir} from './harness.mjs';

export function lumoraBinary() {
  const bin = process.env.LUMORA_BIN || path.join(buildDir(), 'bin', 'lumora');
  if (!existsSync(bin)) {
    throw new Error(`${bin} does not exist: build first (./run build) or set LUMORA_BIN`);
  }
  return bin;
}

function buildDir() {
  return process.env.LUMORA_BUILD_DIR || path.join(repoRoot, 'build');
}

// The script the build bundled from script/, which the plug-in embeds.
export function builtScript() {
  const file = process.env.LUMORA_SCRIPT || path.join(buildDir(), 'script', 'lumora.min.js');
  if (!existsSync(file)) throw new Error(`${file} does not exist: build first (./run build)`);
  return readFileSync(file);
}

function lumora(...args) {
  // A long playlist's warnings (one a track) outgrow the default buffer.
  return execFileSync(
      lumoraBinary(), args,
      {encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'], maxBuffer: 256 * 1024 * 1024});
}

// Labels the tests recognise, set on every project.
export const kLabels = {
  emptyStateLabel: 'Your queue is empty',
};

// A new project without tracks; returns its file.
function emptyProject() {
  const project = path.join(tempDir('project'), 'player.lumora');
  lumora('new', project);
  lumora('track', project, 'remove', '--all');
  return project;
}

function applySettings(project, settings = {}) {
  const values = Object.entries({...kLabels, ...settings}).map(([k, v]) => `${k}=${v}`);
  if (values.length) lumora('set', project, ...values);
  return project;
}

// Makes a project of the given tracks ({media, title, artist, genre, cover},
// media and cover local files or URLs) and settings; returns its file.
export function makeProject(tracks, settings) {
  const project = emptyProject();
  for (const t of tracks) {
    const args = ['track', project, 'add', '--media', t.media];
    for (const field of ['title', 'artist', 'genre', 'cover']) {
      if (t[field]) args.push(`--${field}`, t[field]);
    }
    lumora(...args);
  }
  return applySettings(project, settings);
}

// The tests run against the published script, which must be the build's
// bundle byte for byte: anything else (a stale plug-in, a changed copy) is
// refused here rather than tested. The tracks are published as they are
// unless mediaOptions ask for web versions.
function publishProject(project, outDir, mediaOptions = ['--media-quality', 'original']) {
  lumora('publish', project, outDir, '--quiet', ...mediaOptions);
  const published = readFileSync(path.join(outDir, 'js', 'lumora.min.js'));
  if (!published.equals(builtScript())) {
    throw new Error(
        'the published lumora.min.js is not the bundle the build made: rebuild (./run build)');
  }
  return outDir;
}

// Publishes a page of one player into outDir; returns outDir.
export function publishPage(outDir, tracks, settings, mediaOptions) {
  return publishProject(makeProject(tracks, settings), outDir, mediaOptions);
}

// Publishes a page of the tracks that `lumora track import` finds in folder,
// their titles, artists and genres read from their tags, in one command
// however many there are; returns outDir.
export function publishImported(outDir, folder, settings, mediaOptions) {
  const project = emptyProject();
  lumora('track', project, 'import', folder);
  return publishProject(applySettings(project, settings), outDir, mediaOptions);
}

// Several players on one page. The host gives every object of a project
// the same first element id, so the page is put together from pages
// published one player each: each further player's markup, head call and
// stylesheet are taken from its own page with its root id renamed
// (lumora2, lumora3, ...). They dock as they would on any page; how they
// share the window is the players' own concern.
export function publishPlayers(outDir, trackLists, settings) {
  const parts = [];
  for (let i = trackLists.length - 1; i >= 1; --i) {
    publishPage(outDir, trackLists[i], settings);
    const page = readFileSync(path.join(outDir, 'index.html'), 'utf8');
    const style = readFileSync(path.join(outDir, 'style.css'), 'utf8');
    const rename = (text) => text.replaceAll('lumora1', `lumora${i + 1}`);
    const start = page.indexOf('<div id="lumora1">');
    const end = page.lastIndexOf('</body>');
    writeFileSync(path.join(outDir, `style${i + 1}.css`), rename(style));
    parts.unshift({
      markup: rename(page.slice(start, end)),
      call: rename(page.match(/<script type="text\/javascript">[\s\S]*?<\/script>/)[0]),
      link: `<link rel="stylesheet" href="style${i + 1}.css">`,
    });
  }
  publishPage(outDir, trackLists[0], settings);
  let page = readFileSync(path.join(outDir, 'index.html'), 'utf8');
  const head = parts.map((p) => `${p.link}\n${p.call}\n`).join('');
  page = page.replace('</head>', `${head}</head>`);
  page = page.replace('</body>', `${parts.map((p) => p.markup).join('')}</body>`);
  writeFileSync(path.join(outDir, 'index.html'), page);
  return outDir;
}

// Repeats the data rows of the page published in dir to count tracks, the
// track at n (from 1) titled titleOf(n): a long playlist without as many
// media files.
export function lengthenPage(dir, count, titleOf) {
  const file = path.join(dir, 'index.html');
  const html = readFileSync(file, 'utf8');
  const rows = html.match(/ *<span class="track-row-data"[^\n]*\n/g);
  const many = Array.from(
      {length: count},
      (_, i) => rows[i % rows.length].replace(/data-title="[^"]*"/, `data-title="${titleOf(i + 1)}"`));
  writeFileSync(file, html.replace(rows.join(''), many.join('')));
  return dir;
}

// Two players on one page.
export function publishTwoPlayers(outDir, firstTracks, secondTracks) {
  return publishPlayers(outDir, [firstTracks, secondTracks]);
}
