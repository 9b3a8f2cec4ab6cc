import type { TableColumn } from '../sections/CollapsibleTableSection'

/** The header columns of a session table; with the selection and actions cells, 6 in all. */
export const sessionTableColumns: TableColumn[] = [
  { labelKey: 'dashboard.name', key: 'name', sortable: true },
  { labelKey: 'dashboard.notesStatus', key: 'notesStatus', sortable: true, className: 'w-36 hidden md:table-cell' },
  { labelKey: 'dashboard.supplementaryFiles', key: 'files', sortable: true, className: 'w-48 hidden md:table-cell' },
  { labelKey: 'dashboard.created', key: 'created', sortable: true, className: 'w-44 hidden sm:table-cell' },
]

export const sessionTableWidth = sessionTableColumns.length + 2
