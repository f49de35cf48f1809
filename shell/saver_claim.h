#pragma once

namespace quorvel {

// What ClaimFullScreenSaver found. Claiming and asking are one step, so of two savers started
// together exactly one gets the claim.
enum class SaverClaim {
  Claimed,        // this process is the full-screen saver until it ends; no other start can claim
  HeldElsewhere,  // a full-screen saver of this user (or one starting) holds the claim
  Unavailable,    // nothing to claim here; the search for the saver's window decides
};

}  // namespace quorvel
