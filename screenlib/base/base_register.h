#pragma once
// Registers the stored classes of the object base: information objects, the
// atlas, contours, topics and their tables, styled lines and the base itself.
void registerObjectBaseClasses();
