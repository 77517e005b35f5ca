// A page of the user's own for the benchmarks: white, in a serif face, with
// a long text, its own description and icon, as a template for
// `lumora publish --page-template`. Written to standard output:
//
//   node script/bench/light_page.mjs > page.html
const paragraphs = Array.from(
    {length: 63},
    (_, i) => `<p>Paragraph ${i + 1}. Lorem ipsum dolor ` +
        'sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore et ' +
        'dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris.</p>');
process.stdout.write(`<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1"><title>My page</title>
<meta name="description" content="A long page of my own, with a player."><link rel="icon" href="data:,">
<style>body { background: #fff; color: #222; font-family: Georgia, serif; max-width: 40rem; margin: 2rem auto; padding: 0 1rem; }</style>
</head><body><h1>My own page</h1>
${paragraphs.join('\n')}
<p>The last paragraph of the page.</p>
</body></html>
`);
