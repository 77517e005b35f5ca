// The visualiser, loaded once the page has shown its first frame (see
// parts.js): until it arrives the stylesheet pulses the bars.
import {definePart} from './part_registry.js';
import {makeVisualiser} from './visualiser.js';

definePart('visual', {makeVisualiser: makeVisualiser});
