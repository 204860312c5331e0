/*
 * Registers the courses windows with the shell by name, each built by a factory that is given the
 * workspace, together with the entry points that open them. agencyedit and courseedit go through
 * the windows' own open functions, which can act after showing. coursemgmt and coursescompleted
 * only show their window by name, so the names passed to show must match those given to addWindow.
 */
#include "courses/CoursesFeature.h"

#include "courses/frmAgencies.h"
#include "courses/frmCourses.h"
#include "courses/frmCoursesCompleted.h"
#include "courses/frmEditCourses.h"
#include "shell/EntryRegistry.h"

void registerCourses(EntryRegistry& entries) {
    entries.addWindow(QStringLiteral("frmAgencies"),
                      [](Workspace& ws) -> QWidget* { return new frmAgencies(ws); });
    entries.addWindow(QStringLiteral("frmEditCourses"),
                      [](Workspace& ws) -> QWidget* { return new frmEditCourses(ws); });
    entries.addWindow(QStringLiteral("frmCourses"),
                      [](Workspace& ws) -> QWidget* { return new frmCourses(ws); });
    entries.setOpener(QStringLiteral("agencyedit"), &frmAgencies::open);
    entries.setOpener(QStringLiteral("courseedit"), &frmEditCourses::open);
    entries.setOpener(QStringLiteral("coursemgmt"),
                      [](Workspace& ws) { ws.show(QStringLiteral("frmCourses")); });
    entries.addWindow(QStringLiteral("frmCoursesCompleted"),
                      [](Workspace& ws) -> QWidget* { return new frmCoursesCompleted(ws); });
    entries.setOpener(QStringLiteral("coursescompleted"),
                      [](Workspace& ws) { ws.show(QStringLiteral("frmCoursesCompleted")); });
}
