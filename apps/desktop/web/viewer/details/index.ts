export {
  SessionDetailsPopover,
  DetailRow,
  type DetailsUpload,
  type SessionDetailsPopoverProps,
} from './SessionDetailsPopover'
export { formatCompactDuration } from './compactDuration'
