/*
 * Holds the one process-wide user record, created on the first call.
 */
#include "data/current_user.h"

namespace zelvik {

CurrentUserData& CurrentUser() {
  static CurrentUserData user;
  return user;
}

}  // namespace zelvik
