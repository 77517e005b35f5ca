// The part of the player loaded after its first frame (see parts.js): the
// queue's rows and what they fetch, the queue's search, the scan of the
// playlist, the kept choices, the keys, the compact dock's full view and
// the media session.
import {wireFullPlayer} from './full_player.js';
import {wireKeys} from './keys.js';
import {makeMediaSession} from './media_session.js';
import {definePart} from './part_registry.js';
import {makePlaylistScan} from './playlist_scan.js';
import {wireListKeys} from './queue_keys.js';
import {makeQueueRows} from './queue_rows.js';
import {makeQueueSearch, matchCountText} from './queue_search.js';
import {makeTimes, makeViewWatch} from './queue_view.js';
import {makeRemembered} from './remembered.js';

definePart('late', {
  makeMediaSession: makeMediaSession,
  makePlaylistScan: makePlaylistScan,
  makeQueueRows: makeQueueRows,
  makeQueueSearch: makeQueueSearch,
  matchCountText: matchCountText,
  makeRemembered: makeRemembered,
  makeTimes: makeTimes,
  makeViewWatch: makeViewWatch,
  wireFullPlayer: wireFullPlayer,
  wireKeys: wireKeys,
  wireListKeys: wireListKeys
});
