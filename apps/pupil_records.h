// The pupils' records in the lesson: when the command line names a pupil or
// a class, the records file is checked, the class screen follows the title
// screens, and every word practised is written as it ends. With neither,
// nothing is opened or written and the program runs as it always does.
#pragma once

// Before the program starts. A file that is not a records file, or one of a
// newer schema, ends the process with exit code 1 and a message naming it.
void startPupilRecords();
