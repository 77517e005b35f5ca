// The readers of the tracks' lengths, loaded when the queue first shows
// rows whose lengths it wants (see ../parts.js).
import {definePart} from '../part_registry.js';

import {makeLengthReader} from './pool.js';

definePart('lengths', {makeLengthReader: makeLengthReader});
