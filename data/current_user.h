#pragma once

#include <QString>

namespace zelvik {

// The user the program works as. There is no login: the main window sets the one fixed
// identity when it is shown; nothing makes it a superuser.
struct CurrentUserData {
  QString UserId;
  QString UserName;
  bool IsSuperuser = false;
};

CurrentUserData& CurrentUser();

}  // namespace zelvik
