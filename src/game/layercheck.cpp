// SPDX-License-Identifier: MIT
// Links the whole rules library without Qt Widgets; it is built, never run.
int main()
{
    return 0;
}
