@echo off
rem Tavrin reads its pictures from the folder it starts in: this starts it in theirs.
cd /d "%~dp0tiles"
start "" "%~dp0tavrin.exe"
