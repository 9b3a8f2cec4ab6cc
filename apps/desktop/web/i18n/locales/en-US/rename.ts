export const rename = {
  title: 'Rename {{type}}',
  nameLabel: 'Name',
  nameRequired: 'Name is required.',
  error: 'Could not rename. Please try again.',
  description: 'Give this {{type}} a new name.',
}
