// Bundles and minifies the player (lumora.js and the modules it imports) into
// the one script the plug-in carries and publishes:
//
//   node script/build.mjs OUTPUT
//
// The workers (lengths/worker.js, the header reads, and waveform/worker.js,
// the painter of the visualiser's bars and disc) are bundled on their own
// first and enter the player as the text of the module "./worker.js?source",
// since a worker is started from a script of its own. The output is written
// to a temporary file and renamed, so a failed build never leaves half a
// script.
import {renameSync, writeFileSync} from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {gzipSync} from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));

let esbuild;
try {
  esbuild = await import('esbuild');
} catch {
  console.error('build.mjs: the npm package esbuild is missing; run ./run setup (or npm ci) first');
  process.exit(1);
}

const output = process.argv[2];
if (!output || process.argv.length > 3) {
  console.error('usage: node script/build.mjs OUTPUT');
  process.exit(2);
}

// Browsers the player is written for: every feature it uses (async
// functions, optional fetch and workers) is native there, so nothing is
// rewritten, only minified.
const common = {
  bundle: true,
  minify: true,
  format: 'iife',
  target: ['es2020'],
  charset: 'utf8',
  legalComments: 'none',
  write: false,
  logLevel: 'silent',
};

async function bundle(options) {
  try {
    const result = await esbuild.build({...common, ...options});
    return result.outputFiles[0].text;
  } catch (err) {
    for (const e of err.errors || []) {
      const at = e.location ? `${e.location.file}:${e.location.line}: ` : '';
      console.error(`build.mjs: ${at}${e.text}`);
    }
    if (!err.errors) console.error(`build.mjs: ${err.message}`);
    process.exit(1);
  }
}

// Each worker's own bundle, by the path of its entry module.
const workerSources = new Map();
for (const entry of [['lengths', 'worker.js'], ['waveform', 'worker.js']]) {
  const file = path.join(here, ...entry);
  workerSources.set(file, await bundle({entryPoints: [file]}));
}

const workerText = {
  name: 'worker-source',
  setup(build) {
    build.onResolve({filter: /\?source$/}, (args) => ({
                                             path: path.join(args.resolveDir, args.path),
                                             namespace: 'worker-source',
                                           }));
    build.onLoad({filter: /.*/, namespace: 'worker-source'}, (args) => {
      const source = workerSources.get(args.path.replace(/\?source$/, ''));
      if (source === undefined) return {errors: [{text: `${args.path} is not a worker`}]};
      return {contents: source, loader: 'text'};
    });
  },
};

// Modules are strict code, but a bundle published as a plain script is not
// unless it says so: the banner keeps the player strict. It also has the
// browser compile every function of it as it fetches the script, away from
// the page's thread, since start-up calls most of them at once; compiled
// one by one on their first call, they cost the page's thread a third of
// the player's start-up.
const player = await bundle({
  banner: {js: '//# allFunctionsCalledOnLoad\n"use strict";'},
  entryPoints: [path.join(here, 'lumora.js')],
  plugins: [workerText],
});

const temporary = `${output}.tmp`;
writeFileSync(temporary, player);
renameSync(temporary, output);
const raw = Buffer.byteLength(player);
const gzipped = gzipSync(player, {level: 9}).length;
console.log(`${path.basename(output)}: ${raw} bytes, ${gzipped} gzipped`);
