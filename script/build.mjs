// Bundles and minifies the player (lumora.js and the modules it imports) into
// the script the plug-in carries and publishes, and the parts that the
// player loads later (parts.js) into files beside it:
//
//   node script/build.mjs OUTPUT VERSION
//
// Each part is a bundle of its own: a module both need is in both, and
// must keep no state that the two would have to share.
// The workers' modules (lengths/worker.js, the header reads, and
// waveform/worker.js, the painter of the visualiser's bars and disc) are
// imported as "./worker.js?worker": see workerModule below. The output is
// written to a temporary file and renamed, so a failed build never leaves
// half a script.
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

const [output, version] = process.argv.slice(2);
if (!output || !version || process.argv.length > 4) {
  console.error('usage: node script/build.mjs OUTPUT VERSION');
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

// A worker's module enters the player once, as a function that returns
// the module's exports: the page calls it for its own use (where no worker
// may run), and a worker is started from the function's own text. The
// function holds its whole bundle, so that text needs nothing outside it.
const workerModule = {
  name: 'worker-module',
  setup(build) {
    build.onResolve({filter: /\?worker$/}, (args) => ({
                                             path: path.join(args.resolveDir, args.path),
                                             namespace: 'worker-module',
                                           }));
    build.onLoad({filter: /.*/, namespace: 'worker-module'}, async (args) => {
      const entry = args.path.replace(/\?worker$/, '');
      // As a module, whose closing export list becomes the function's
      // return value: that needs none of the helpers a global name does.
      const source = await bundle({entryPoints: [entry], format: 'esm'});
      const exported = /export\s*\{([^}]*)\};?\s*$/.exec(source);
      if (!exported) return {errors: [{text: `${entry} exports nothing`}]};
      const names = exported[1].split(',').map((item) => {
        const [local, as = local] = item.trim().split(/\s+as\s+/);
        return `${as}:${local}`;
      });
      return {
        contents: `export default function workerModule() {\n${
            source.slice(0, exported.index)}return {${names.join(',')}};\n}\n`,
        loader: 'js',
        watchFiles: [entry],
      };
    });
  },
};

// Modules are strict code, but a bundle published as a plain script is not
// unless it says so: the banner keeps the player strict. It also has the
// browser compile every function of it as it fetches the script, away from
// the page's thread, since start-up calls most of them at once; compiled
// one by one on their first call, they cost the page's thread a third of
// the player's start-up.
// The hint must open the script; the version follows it.
const player = await bundle({
  banner: {js: `//# allFunctionsCalledOnLoad\n// Lumora ${version} player script\n"use strict";`},
  entryPoints: [path.join(here, 'lumora.js')],
  plugins: [workerModule],
});

// The late parts, by file name (parts.js names them the same); they are
// not compiled at once, since most of what they hold runs only on a need.
const parts = {
  'lumora-late.min.js': 'late.js',
  'lumora-lengths.min.js': 'lengths/part.js',
  'lumora-visual.min.js': 'visual.js',
};
const written = [[output, player]];
for (const [name, entry] of Object.entries(parts)) {
  const text = await bundle({
    banner: {js: `// Lumora ${version} player script, ${name}\n"use strict";`},
    entryPoints: [path.join(here, entry)],
    plugins: [workerModule],
  });
  written.push([path.join(path.dirname(output), name), text]);
}

for (const [file, text] of written) {
  const temporary = `${file}.tmp`;
  writeFileSync(temporary, text);
  renameSync(temporary, file);
  const raw = Buffer.byteLength(text);
  const gzipped = gzipSync(text, {level: 9}).length;
  console.log(`${path.basename(file)}: ${raw} bytes, ${gzipped} gzipped`);
}
