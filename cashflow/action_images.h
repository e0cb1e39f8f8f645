#pragma once

#include <QIcon>

class QAction;

namespace zelvik {

// The images of the shared action set, by their place in the list: 6 help, 7 refresh,
// 22 refresh due (the filter changed since the rows were read).
inline constexpr int kImageSegitseg = 6;
inline constexpr int kImageFrissit = 7;
inline constexpr int kImageFrissitKell = 22;

QIcon ActionImage(int index);
// Gives the action the image; the index stays readable as the action's "imageIndex".
void SetActionImage(QAction* action, int index);
int ActionImageIndex(const QAction* action);

}  // namespace zelvik
