export const download = {
  title: 'Talvane',
  subtitle: 'Get the Desktop Experience',
  button: 'Download',
  dismiss: 'Dismiss desktop app download prompt',
}
