export const archive = {
  title: 'Archive',
  searchPlaceholder: 'Search archive...',
  emptyTitle: 'Archive is empty.',
  emptyDescription: 'Archived folders and sessions will appear here.',
  restoreFolder: "Restore folder '{{title}}'",
  restoreSession: "Restore session '{{title}}'",
}
