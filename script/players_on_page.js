// The players of one page, so that one plays at a time: when one starts,
// the others are to pause. It knows nothing of what a player is.
export function makePagePlayers() {
  var members = [];
  return {
    // Adds a player; returns the function that takes it out again.
    join: function(member) {
      members.push(member);
      return function() {
        var at = members.indexOf(member);
        if (at >= 0) members.splice(at, 1);
      };
    },
    // The players to pause now that member started.
    othersThan: function(member) {
      return members.filter(function(other) {
        return other !== member;
      });
    }
  };
}
