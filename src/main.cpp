/*
 * Runs the application and hands its exit code to db::endProgram.
 */
#include "app/startup.h"
#include "db/backup.h"

int main(int argc, char **argv)
{
    db::endProgram(app::run(argc, argv));
}
