// The core of ORVAFilters in one include: the dictionary a host describes its records with, the
// relation catalogue and the filters built in code, the storages of filters (registry, XML file,
// database table over SQLite or PostgreSQL) and the compilation of a filter to SQL. No window
// code: the dialogs are in <orvafilters/dialogs.h>, the Qt view in <orvafilters/qt.h>.
#pragma once

#include <orvafilters/Version.h>

#include <orvafilters/dictionary/Condition.h>
#include <orvafilters/dictionary/Dictionary.h>
#include <orvafilters/dictionary/DictionaryFile.h>
#include <orvafilters/dictionary/FieldText.h>
#include <orvafilters/dictionary/RecordFile.h>
#include <orvafilters/dictionary/RecordLayout.h>
#include <orvafilters/dictionary/Relation.h>
#include <orvafilters/dictionary/RelationsArray.h>
#include <orvafilters/dictionary/Rubric.h>
#include <orvafilters/dictionary/Variable.h>

#include <orvafilters/relations/Catalogue.h>
#include <orvafilters/relations/FilterBuilder.h>

#include <orvafilters/storage/FilterRegistryStorage.h>
#include <orvafilters/storage/FilterStorage.h>
#include <orvafilters/storage/FilterTable.h>
#include <orvafilters/storage/FilterTableStorage.h>
#include <orvafilters/storage/FilterXMLStorage.h>

#include <orvafilters/platform/Encoding.h>

#include <orvafilters/hosts/PostgresFilterTable.h>
#include <orvafilters/hosts/SqliteFilterTable.h>

#include <orvafilters/sql/FilterCompiler.h>
#include <orvafilters/sql/RecordDatabase.h>
