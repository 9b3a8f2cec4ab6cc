export { SessionDetailsPopover, DetailRow, maxSupplementaryFiles, type DetailsUpload, type SessionDetailsPopoverProps } from './SessionDetailsPopover'
export { formatCompactDuration } from './compactDuration'
