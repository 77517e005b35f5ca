// Builds a published site for the browser tests: one page holding one or
// more players, their script and their media.
//
// This hand-written page follows the player's markup contract row for row
// (ids, classes, data- attributes, the head script call); it stands in until
// the sites come from `lumora publish`.
import {copyFileSync, mkdirSync, writeFileSync} from 'node:fs';
import path from 'node:path';

import {repoRoot} from './harness.mjs';

const kDefaults = {
  queueTitle: 'Up next',
  allFilterLabel: 'All',
  emptyStateLabel: 'Your queue is empty',
  nowPlayingLabel: 'Now playing',
  shuffleLabel: 'Shuffle',
  loopLabel: 'Repeat',
  showPlaylistLabel: 'Show playlist',
  hidePlaylistLabel: 'Hide playlist',
};

function escapeHtml(text) {
  return String(text)
      .replaceAll('&', '&amp;')
      .replaceAll('<', '&lt;')
      .replaceAll('>', '&gt;')
      .replaceAll('"', '&quot;')
      .replaceAll('\'', '&#39;');
}

const icon =
    '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1024 1024"><path d="M128 128h768v768h-768z"/></svg>';

function moodList(tracks) {
  const list = [];
  for (const track of tracks) {
    const genre = (track.genre || '').trim() || 'Chill';
    if (genre.toLowerCase() === 'all') continue;
    if (!list.some((entry) => entry.toLowerCase() === genre.toLowerCase())) list.push(genre);
  }
  return list;
}

function playerMarkup(id, tracks, labels) {
  const L = {...kDefaults, ...labels};
  const e = (name) => escapeHtml(L[name]);
  const rows = [
    `<div id="${id}">`,
    '  <div class="queue-drawer is-hidden" id="queueDrawer">',
    '    <div class="queue-head">',
    `      <div class="queue-title">${e('queueTitle')}</div>`,
    '      <div class="mood-chips" id="moodChips">',
    `        <button class="chip is-active" type="button" data-mood="all" aria-pressed="true">${
        e('allFilterLabel')}</button>`,
    ...moodList(tracks).map(
        (m) => `        <button class="chip" type="button" data-mood="${
            escapeHtml(m.toLowerCase())}" aria-pressed="false">${escapeHtml(m)}</button>`,
        ),
    '      </div>',
    '    </div>',
    `    <div class="queue-list" id="queueList" data-empty="${e('emptyStateLabel')}"></div>`,
    '  </div>',
    '  <div class="glass-player">',
    '    <div class="track-main">',
    '      <div class="disc">',
    '        <img id="cover" alt="Cover" />',
    '      </div>',
    '      <div class="meta">',
    `        <div class="now-label">${e('nowPlayingLabel')}</div>`,
    `        <div class="title-marquee"><span id="songTitle">${e('emptyStateLabel')}</span></div>`,
    '        <div class="artist-line" id="songArtist"></div>',
    '      </div>',
    '    </div>',
    '    <div class="visual-zone">',
    '      <div class="waveform" id="waveform" aria-hidden="true"></div>',
    '      <div class="seek-wrap">',
    '        <span id="currentTime">0:00</span>',
    '        <input id="seek" type="range" min="0" max="100" value="0" step="0.1" aria-label="Seek" />',
    '        <span id="duration">0:00</span>',
    '      </div>',
    '    </div>',
    '    <div class="controls-zone">',
    '      <div class="transport">',
    `        <button class="icon-btn" id="shuffleBtn" type="button" aria-label="${
        e('shuffleLabel')}" aria-pressed="false" title="${e('shuffleLabel')}">${icon}</button>`,
    `        <button class="icon-btn" id="prevBtn" type="button" aria-label="Previous track">${
        icon}</button>`,
    `        <button class="icon-btn play-btn play-pause" id="playBtn" type="button" aria-label="Play"><span class="play">${
        icon}</span><span class="pause">${icon}</span></button>`,
    `        <button class="icon-btn" id="nextBtn" type="button" aria-label="Next track">${
        icon}</button>`,
    `        <button class="icon-btn" id="loopBtn" type="button" aria-label="${
        e('loopLabel')}" aria-pressed="false" title="${e('loopLabel')}">${icon}</button>`,
    '      </div>',
    '      <div class="volume-row">',
    `        <button class="icon-btn volume-icon-btn" id="volumeIcon" type="button" aria-label="Mute"><span class="volume-on">${
        icon}</span><span class="volume-muted">${icon}</span></button>`,
    '        <input id="volume" type="range" min="0" max="1" value="0.8" step="0.01" aria-label="Volume" />',
    `        <button class="queue-toggle" id="queueToggle" type="button" aria-expanded="false" data-show="${
        e('showPlaylistLabel')}" data-hide="${e('hidePlaylistLabel')}">${
        e('showPlaylistLabel')}</button>`,
    '      </div>',
    '    </div>',
    '  </div>',
    '  <audio id="audio" preload="metadata"></audio>',
    '  <div style="display:none">',
    ...tracks.map(
        (t) => `    <span class="track-row-data" data-url="${t.url}" data-title="${
            escapeHtml(t.title || '')}" data-artist="${escapeHtml(t.artist || '')}" data-genre="${
            escapeHtml((t.genre || '').trim() || 'Chill')}" data-cover="${t.coverUrl}"></span>`,
        ),
    '  </div>',
    '</div>',
  ];
  return rows.join('\r\n') + '\r\n';
}

function headScript(id) {
  return [
    '<script type="text/javascript" src="lumora.min.js"></script>',
    '<script type="text/javascript">',
    'document.addEventListener(\'DOMContentLoaded\', function(event)',
    '{',
    `   lumora('#${id}');`,
    '});',
    '</script>',
  ].join('\r\n');
}

// Publishes a page into dir. players: [{ id, tracks, labels }], where each
// track is { media, title, artist, genre, cover } and media and cover are
// local files (copied into media/) or URLs. Returns the page's file name.
export function publishSite(dir, players, {page = 'index.html'} = {}) {
  mkdirSync(path.join(dir, 'media'), {recursive: true});
  const reference = (file) => {
    if (!file) return '';
    if (/https?:/i.test(file)) return file;
    copyFileSync(file, path.join(dir, 'media', path.basename(file)));
    return `media/${path.basename(file)}`;
  };
  const bodies = [];
  const heads = [];
  for (const player of players) {
    const tracks =
        player.tracks.map((t) => ({...t, url: reference(t.media), coverUrl: reference(t.cover)}));
    heads.push(headScript(player.id));
    bodies.push(playerMarkup(player.id, tracks, player.labels));
  }
  copyFileSync(path.join(repoRoot, 'script', 'lumora.js'), path.join(dir, 'lumora.min.js'));
  const html =
      `<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n<meta name="viewport" content="width=device-width, initial-scale=1">\n<title>Lumora test page</title>\n${
          heads.join('\n')}\n</head>\n<body>\n<main><h1>Lumora test page</h1></main>\n${
          bodies.join('\n')}</body>\n</html>\n`;
  writeFileSync(path.join(dir, page), html);
  return page;
}
