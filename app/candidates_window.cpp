/*
 * Creates an empty Qt tool window, owned by its parent if given.
 */
#include "app/candidates_window.h"

namespace vekkura {

CandidatesWindow::CandidatesWindow(QWidget* parent) : QWidget(parent, Qt::Tool) {}

}  // namespace vekkura
