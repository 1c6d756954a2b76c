// Numbers of the dialog templates, pictures, icons, strings and controls of
// the resource script.
#pragma once

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_MAIN 102
#define IDD_OPTIONS 103
#define IDD_START 160

#define IDI_PROGRAM 128
#define IDI_BROWSE 130
#define IDI_EDIT 131
#define IDB_ABOUT 137
#define IDB_START 138

// Labels, frames and pictures that the program never addresses
#define IDC_STATIC (-1)

// Main dialog
#define IDC_INPUT_NAME 1000
#define IDC_INPUT_BROWSE 1001
#define IDC_INPUT_EDIT 1002
#define IDC_COORD_NAME 1003
#define IDC_COORD_BROWSE 1004
#define IDC_COORD_EDIT 1005
#define IDC_OUTPUT_NAME 1006
#define IDC_OUTPUT_BROWSE 1007
#define IDC_OUTPUT_EDIT 1008
#define IDC_OPTIONS 1009
#define IDC_COMPUTE 1010

// Options dialog
#define IDC_EDITOR_PATH 1020
#define IDC_EDITOR_BROWSE 1021
#define IDC_CRS_TEXT 1022

// About box
#define IDC_TITLE 1030
#define IDC_AUTHOR 1031
#define IDC_LINK1 1032
#define IDC_LINK2 1033
