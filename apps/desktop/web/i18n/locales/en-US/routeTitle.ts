export const routeTitle = {
  dashboard: 'Dashboard',
  archive: 'Archive',
  profile: 'Profile',
  record: 'Record',
  screenRecord: 'Screen Record',
  upload: 'Upload',
  recovery: 'Recovery',
  assignedSessions: 'Assigned Sessions',
  session: 'Session',
  folder: 'Folder',
}
