#pragma once

#include <QString>

// The entry function of one of the program's own libraries that carry a feature with a large Qt
// module (the charts, printing and PDF pages), loaded on the feature's first use so that the
// start maps none of it. Looked for beside the program, then where an installation puts it, then
// by its plain name (a library the process already holds, as the tests do). Loaded once; the
// library stays for the process's life. Raises AppError with `queFalta` ("…las gráficas") in a
// sentence for the user when the library is missing or lacks the function; the reason is logged.
void *entradaBibliotecaPropia(const QString &nombre, const char *funcion, const QString &queFalta);
