// The pupils' records in the browser pages: the same sessions as the native
// program keeps, written by the page into the browser's own store as export
// lines, one entry a session start, a word or a session end; the teacher's
// report, the export and the check of a class file made here for the page.
#pragma once

// Once the page is set up, before the program starts.
void startBrowserRecords();
