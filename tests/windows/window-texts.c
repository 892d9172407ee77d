/* SPDX-License-Identifier: MIT */
/* Prints the words the visible windows show, as Windows itself holds them: one line a top-level
 * window, its title first, then the text of each window inside it, separated by " | ", in
 * UTF-8. The Windows checks read boxes and pages with it that draw their words themselves, so
 * that no picture of the screen has to be read. */
#include <windows.h>

#include <stdio.h>

static void print_text(HWND window, const char *before)
{
    WCHAR text[1024];
    char utf8[4096];
    const int length = GetWindowTextW(window, text, sizeof text / sizeof *text);
    if (length <= 0)
        return;
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text, length, utf8, sizeof utf8 - 1, NULL, NULL);
    utf8[size] = '\0';
    /* A text's own line breaks would split the window's line. */
    for (char *c = utf8; *c; ++c) {
        if (*c == '\r' || *c == '\n')
            *c = ' ';
    }
    printf("%s%s", before, utf8);
}

static BOOL CALLBACK print_inner(HWND window, LPARAM unused)
{
    (void)unused;
    if (IsWindowVisible(window))
        print_text(window, " | ");
    return TRUE;
}

static BOOL CALLBACK print_top(HWND window, LPARAM unused)
{
    (void)unused;
    if (!IsWindowVisible(window))
        return TRUE;
    print_text(window, "");
    EnumChildWindows(window, print_inner, 0);
    printf("\n");
    return TRUE;
}

int main(void)
{
    EnumWindows(print_top, 0);
    return 0;
}
