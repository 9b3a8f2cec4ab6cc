export const noteStatus = {
  none: '-',
  inProgress: 'In Progress',
  inReview: 'In Review',
  done: 'Completed',
  error: 'Cancelled',
  requested: 'Requested',
  pending: 'Pending',
}
